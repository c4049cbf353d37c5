#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class Form1;

// The settings dialog. Its controls are the program's settings store: the other windows read
// them whenever they need a setting, and a project writes into them.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(Form1 *main);

    QLineEdit *txtAchsendicke = nullptr;
    QLineEdit *txtAchsenfarbe = nullptr;
    QLineEdit *txtMausCursorBild = nullptr;
    QLineEdit *txtMausCursorAchsen = nullptr;
    QCheckBox *chkBildStretch = nullptr;

    // The settings as whole numbers; the checks keep every text a valid one.
    int axisThickness() const;
    int axisColour() const;
    int picturePointer() const;
    int axesPointer() const;
    bool stretchPicture() const;

private:
    Form1 *m_main;
};
