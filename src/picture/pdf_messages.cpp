/*
 * Turns a PdfStatus into a language-file key and then into the window's message, with the page,
 * resolution and file path filled in.
 */
#include "picture/pdf_messages.h"

#include "lang/language_lookup.h"

#include <QDir>

namespace qm {

const char *pdfStatusKey(PdfStatus status) {
    switch (status) {
    case PdfStatus::Ok:
    case PdfStatus::Cancelled:
        // The empty key is what tells pdfStatusMessage to give no message.
        return "";
    case PdfStatus::Unreadable:
        return "[PDF unreadable]";
    case PdfStatus::Damaged:
        return "[PDF damaged]";
    case PdfStatus::Locked:
        return "[PDF locked]";
    case PdfStatus::NoSuchPage:
        return "[PDF no such page]";
    case PdfStatus::FileTooLarge:
        return "[PDF file too large]";
    case PdfStatus::TooLarge:
        return "[PDF page too large]";
    case PdfStatus::TimedOut:
        return "[PDF page too slow]";
    case PdfStatus::NoEngine:
        return "[PDF no engine]";
    }
    // Reached only by a value outside the listed statuses, which falls back to the unreadable
    // message.
    return "[PDF unreadable]";
}

QString pdfStatusMessage(PdfStatus status, const QString &path, int page, int dpi,
                         qint16 language) {
    const char *key = pdfStatusKey(status);
    if (!*key)
        return QString();
    // Replaced one at a time, so a "%2" in the file name stays as it is.
    QString text = lang::MeldungLaden(QLatin1String(key), language);
    text.replace(QLatin1String("%2"), QString::number(page));
    text.replace(QLatin1String("%3"), QString::number(dpi));
    return text.replace(QLatin1String("%1"), QDir::toNativeSeparators(path));
}

} // namespace qm
