/*
 * Translates line ends between a multi-line box, which holds LF, and files or the clipboard, which
 * hold CR LF; setBoxText strips what boxText adds.
 */
#include "common/ui/box_text.h"

#include <QPlainTextEdit>

namespace qm {

QString boxText(const QPlainTextEdit *box) {
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void setBoxText(QPlainTextEdit *box, const QString &text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(plain);
}

} // namespace qm
