/*
 * Turns a PDF status into a message in the chosen language. Ok and Cancelled give an empty string.
 * Every other status picks a lookup key, and its text may hold %1 for the file path with the
 * platform's separators, %2 for the page and %3 for the resolution.
 */
#include "pages/pdf_messages.h"

#include "lang/language_lookup.h"

#include <QDir>

namespace qm {

QString pdfStatusMessage(PdfStatus status, const QString &path, int page, int dpi,
                         qint16 language) {
    const char *key = nullptr;
    switch (status) {
    case PdfStatus::Ok:
    case PdfStatus::Cancelled:
        // An empty string means there is nothing to tell the user.
        return QString();
    case PdfStatus::Unreadable:
        key = "[PDF unreadable]";
        break;
    case PdfStatus::Damaged:
        key = "[PDF damaged]";
        break;
    case PdfStatus::Locked:
        key = "[PDF locked]";
        break;
    case PdfStatus::NoSuchPage:
        key = "[PDF no such page]";
        break;
    case PdfStatus::FileTooLarge:
        key = "[PDF file too large]";
        break;
    case PdfStatus::TooLarge:
        key = "[PDF page too large]";
        break;
    case PdfStatus::TimedOut:
        key = "[PDF page too slow]";
        break;
    }
    // Replaced one at a time, so a "%2" in the file name stays as it is.
    QString text = lang::MeldungLaden(QLatin1String(key), language);
    text.replace(QLatin1String("%2"), QString::number(page));
    text.replace(QLatin1String("%3"), QString::number(dpi));
    return text.replace(QLatin1String("%1"), QDir::toNativeSeparators(path));
}

} // namespace qm
