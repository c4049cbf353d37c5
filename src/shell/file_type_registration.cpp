#include "shell/file_type_registration.h"

#include "shell/mod_registry.h"
#include "shell/registry_store.h"

namespace qm {

QString charLowerAnsi(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = QChar(static_cast<char16_t>(u + 0x20));
        else if (u == 0x0160 || u == 0x0152 || u == 0x017D) // Š Œ Ž
            c = QChar(static_cast<char16_t>(u + 1));
        else if (u == 0x0178) // Ÿ
            c = QChar(0xFF);
    }
    return out;
}

FileTypeKeys fileTypeKeys(const QString &extension) {
    QString key = charLowerAnsi(extension);
    if (!key.startsWith(QLatin1Char('.')))
        key.prepend(QLatin1Char('.'));
    return {key, key.mid(1) + QStringLiteral("file")};
}

QString RegisterFileType(const QString &Endung, const QString &Proggi, const QString &Parameter,
                         const QString &Icon) {
    if (Endung.isEmpty())
        return QString();
    const FileTypeKeys keys = fileTypeKeys(Endung);
    const quint32 root = RegistryRoot::ClassesRoot;
    const QString command = Proggi + QLatin1Char(' ') + Parameter;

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
