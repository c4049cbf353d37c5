#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The dialog that ties any extension to any program, parameter and icon. Esc hides it and it
// keeps its texts; its close box discards it.
class frmFileAssociation : public QDialog {
    Q_OBJECT
public:
    explicit frmFileAssociation(QWidget *parent);

    // Every activation puts this executable into txtEXE and txtIconEXE.
    void Form_Activate();
    // Index 0 takes the icon from a path, 1 from an executable.
    void optIcon_Click(int Index);
    void cmdVerknüpfe_Click();

    QLabel *Label1 = nullptr;
    QLineEdit *txtEndung = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtBeschreibung = nullptr;
    QLabel *Label7 = nullptr;
    QPlainTextEdit *txtEXE = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtParameter = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optIcon{};
    QLabel *lblIconPfad = nullptr;
    QPlainTextEdit *txtIconPfad = nullptr;
    QLabel *lblIconAusEXE = nullptr;
    QPlainTextEdit *txtIconEXE = nullptr;
    QLabel *lblIconNummer = nullptr;
    QLineEdit *txtIconNummer = nullptr;
    QPushButton *cmdVerknüpfe = nullptr;
    QLabel *lblErgebnis = nullptr;

public slots:
    // Esc and the close box only hide; the close box then discards the dialog.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
