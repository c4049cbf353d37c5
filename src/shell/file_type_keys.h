#pragma once

#include <QString>

namespace qm {

// Lower-cases as Windows' CharLowerA does in Windows-1252: A-Z, À-Þ (not ×), Š, Œ, Ž, Ÿ.
// Other characters stay as they are.
QString charLowerAnsi(const QString &text);

// The registry names of a file type: "QLM" and ".qlm" give ".qlm" and "qlmfile".
struct FileTypeKeys {
    QString extensionKey;
    QString typeName;
};
FileTypeKeys fileTypeKeys(const QString &extension);

} // namespace qm
