/*
 * Registers an extension below HKEY_CLASSES_ROOT through modRegistry's string writer and returns a
 * German report of the three names written.
 */
#include "shell/file_type_registration.h"

#include "shell/mod_registry.h"
#include "shell/registry_store.h"

namespace qm {

QString RegisterFileType(const QString &Endung, const QString &Proggi, const QString &Parameter,
                         const QString &Icon) {
    if (Endung.isEmpty())
        return QString();
    const FileTypeKeys keys = fileTypeKeys(Endung);
    const quint32 root = RegistryRoot::ClassesRoot;
    // Parameter is appended unchanged, e.g. "C:\q.exe" and "%1" give "C:\q.exe %1"; no quotes are
    // added, so a program path with blanks is stored as typed.
    const QString command = Proggi + QLatin1Char(' ') + Parameter;

    // The extension key's default value names the type; the open command and the icon are stored
    // below that type name.
    modRegistry::regSaveString(root, keys.extensionKey, QString(), keys.typeName);
    modRegistry::regSaveString(root, keys.typeName + QStringLiteral("\\shell\\open\\command"),
                               QString(), command);
    modRegistry::regSaveString(root, keys.typeName + QStringLiteral("\\DefaultIcon"), QString(),
                               Icon);

    return QStringLiteral("Dateityp: ") + keys.extensionKey +
           QStringLiteral("\r\nRegistriert auf: ") + keys.typeName +
           QStringLiteral("\r\nopen-Anweisung: ") + command;
}

} // namespace qm
