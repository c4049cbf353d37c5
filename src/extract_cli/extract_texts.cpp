/*
 * Looks up a message by key in the language last chosen, falling back to a language file built
 * into the resources, then fills its "%n" placeholders. Each call reads the settings file anew for
 * the language index.
 */
#include "extract_cli/extract_texts.h"

#include "common/ansi_codec.h"
#include "common/file_helpers.h"
#include "common/numbers.h"
#include "lang/language_lookup.h"
#include "storage/settings_file.h"

#include <QFile>

namespace qm {
namespace {

// The language the program was last used in; nothing is written.
qint16 languageIndex() {
    // Reads at most 64 KiB; an unreadable settings file means language 0.
    const std::optional<QString> raw = Module1::DateiLesen(settingsFilePath(), 64 * 1024);
    if (!raw)
        return 0;
    const QString value = lang::SprachenDatenHolen(QStringLiteral("[Language]"),
                                                   lang::normaliseLanguageText(*raw), 0);
    const std::optional<qint32> index = toWholeNumber(readLeadingNumber(value));
    // Only indices 0 and 1 are accepted; anything else gives 0.
    return index && *index >= 0 && *index <= 1 ? qint16(*index) : 0;
}

// The English text of `key` in the language file the tool was built with.
QString builtInText(const QString &key) {
    // Read once per process; a resource that cannot be opened leaves the text empty.
    static const QString texts = [] {
        QFile file(QStringLiteral(":/extract/Sprachen.txt"));
        return file.open(QIODevice::ReadOnly)
                   ? lang::normaliseLanguageText(ansi::decode(file.readAll()))
                   : QString();
    }();
    return lang::SprachenDatenHolen(key, texts, 0);
}

QString filled(const QString &text, const QStringList &values) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only one digit is read: with two values, "%12" gives the first value followed by "2".
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (c == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            out += values[n - 1];
            // Skips the digit, so an inserted value is never scanned again.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString extractText(const QString &key, const QStringList &values) {
    QString text = lang::MeldungLaden(key, languageIndex());
    if (text.isEmpty())
        text = builtInText(key);
    return filled(text, values);
}

QString extractReason(const QString &reason) {
    // The reason in brackets becomes the key.
    const QString text = extractText(QLatin1Char('[') + reason + QLatin1Char(']'));
    return text.isEmpty() ? reason : text;
}

} // namespace qm
