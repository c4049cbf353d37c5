#pragma once

#include <QDialog>

class QLabel;
class Form1;

// The About window: name, version, description and the link to the manual.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Form1 *main);

    QLabel *lblDescription = nullptr;

private:
    Form1 *m_main;
};
