#pragma once

#include <QString>

class QPlainTextEdit;

namespace qm {

// The text of a multi-line box with CR LF line ends, as the files and the clipboard hold it.
QString boxText(const QPlainTextEdit *box);
void setBoxText(QPlainTextEdit *box, const QString &text);

} // namespace qm
