#pragma once

#include <QByteArray>
#include <QString>

// The single-byte ANSI code page of the program's files: Windows-1252, so a file written by
// the Windows build reads the same here.
namespace qm::ansi {

QString decode(const QByteArray &bytes);

// Characters the code page lacks become "?"; *lossless tells whether any did.
QByteArray encode(const QString &text, bool *lossless = nullptr);

// Whether every character of text has a byte in the code page.
bool canEncode(const QString &text);

} // namespace qm::ansi
