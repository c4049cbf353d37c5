#pragma once

#include <QDialog>

#include <array>

class QLabel;

// The help window: pictures of the keys that steer the main window, with two fixed German texts.
// Hidden, not destroyed, when closed, so a later showing reuses it.
class frmHilfe : public QDialog {
    Q_OBJECT
public:
    explicit frmHilfe(QWidget *parent);

    // The loupe's line, an addition of our own, in language `index` (0 English, 1 German); the
    // window's other texts stay German in every language.
    void applyLanguage(qint16 index);

    // Key caps by their index: up, left, right, space, down, enter.
    std::array<QLabel *, 6> Picture1{};
    QLabel *Label1 = nullptr; // arrow keys
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;  // Space and Enter
    QLabel *lblLupe = nullptr; // the loupe, in the free band above the key caps

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
