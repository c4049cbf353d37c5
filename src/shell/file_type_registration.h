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

// Writes the three default values of a file-type registration below HKEY_CLASSES_ROOT
// without deleting anything first, and returns the report "Dateityp: ", extension key, CR LF,
// "Registriert auf: ", type name, CR LF, "open-Anweisung: ", Proggi, space, Parameter.
// An empty Endung writes nothing and gives the empty string.
QString RegisterFileType(const QString &Endung, const QString &Proggi, const QString &Parameter,
                         const QString &Icon);

} // namespace qm
