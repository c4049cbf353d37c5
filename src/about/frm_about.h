#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The About window: name, version, description, logo and the link to the manual. It lives for
// the whole run; every way of closing it only hides it and gives the main window back.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *main);

    // Caption, title and version from the program's own data.
    void LabelAusfüllen();
    // Hides the window and shows and enables the main window again.
    void DiesesFrmAusschalten();
    // Opens the manual beside the program with the desktop's program for it.
    void Label2_Click();

    // The manual beside the program: README.html if there is one, else README.md.
    static QString manualPath();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Line2 = nullptr;
    std::array<QFrame *, 2> Line1{};
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    // Not in the window design: the library that draws PDF pages, with its licence.
    QLabel *lblParts = nullptr;
    QPushButton *cmdOK = nullptr;

public slots:
    void reject() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_main;
};
