/*
 * Lower-cases text by Windows-1252 rules and derives a file type's two registry names from an
 * extension through that lower-casing.
 */
#include "shell/file_type_keys.h"

namespace qm {

QString charLowerAnsi(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Capitals sit 0x20 below their small letters, e.g. 'É' 0xC9 becomes 0xE9.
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
    // E.g. "QLM" is lowered to "qlm", gets its dot as ".qlm", and the type name is "qlm" plus
    // "file".
    return {key, key.mid(1) + QStringLiteral("file")};
}

} // namespace qm
