#include "about/frm_about.h"

#include "app/form1.h"

#include <QLabel>

frmAbout::frmAbout(Form1 *main) : QDialog(main), m_main(main) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    lblDescription = new QLabel(QStringLiteral("Beschreibung: "), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
}
