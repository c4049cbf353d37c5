#include "settings/frm_settings.h"

#include "app/form1.h"
#include "common/numbers.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
int wholeOr(const QLineEdit *box, int fallback) {
    return qm::toWholeNumber(qm::readLeadingNumber(box->text())).value_or(fallback);
}
} // namespace

frmSettings::frmSettings(Form1 *main) : QDialog(main), m_main(main) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    txtAchsendicke = new QLineEdit(QStringLiteral("2"), this);
    txtAchsendicke->setObjectName(QStringLiteral("txtAchsendicke"));
    txtAchsenfarbe = new QLineEdit(QStringLiteral("12"), this);
    txtAchsenfarbe->setObjectName(QStringLiteral("txtAchsenfarbe"));
    txtMausCursorBild = new QLineEdit(QStringLiteral("2"), this);
    txtMausCursorBild->setObjectName(QStringLiteral("txtMausCursorBild"));
    txtMausCursorAchsen = new QLineEdit(QStringLiteral("5"), this);
    txtMausCursorAchsen->setObjectName(QStringLiteral("txtMausCursorAchsen"));
    chkBildStretch = new QCheckBox(QStringLiteral("Bild strecken?"), this);
    chkBildStretch->setObjectName(QStringLiteral("chkBildStretch"));
}

int frmSettings::axisThickness() const { return wholeOr(txtAchsendicke, 2); }
int frmSettings::axisColour() const { return wholeOr(txtAchsenfarbe, 12); }
int frmSettings::picturePointer() const { return wholeOr(txtMausCursorBild, 2); }
int frmSettings::axesPointer() const { return wholeOr(txtMausCursorAchsen, 5); }
bool frmSettings::stretchPicture() const { return chkBildStretch->isChecked(); }
