/*
 * Wraps MeldungLaden with fallbacks: a message key falls back to its built-in English text, and a
 * system reason, looked up as "[reason]", falls back to itself.
 */
#include "lang/message_texts.h"

#include "lang/language_lookup.h"

namespace qm::lang {

QString messageText(const MessageKey &message, qint16 index) {
    const QString text = MeldungLaden(QLatin1String(message.key), index);
    return text.isEmpty() ? QString::fromLatin1(message.english) : text;
}

QString reasonText(const QString &reason, qint16 index) {
    if (reason.isEmpty())
        return reason;
    const QString text = MeldungLaden(QLatin1Char('[') + reason + QLatin1Char(']'), index);
    return text.isEmpty() ? reason : text;
}

} // namespace qm::lang
