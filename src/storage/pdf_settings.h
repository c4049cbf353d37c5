#pragma once

#include "storage/pdf_resolution.h"

#include <QString>

// What the user chose for PDF pages, kept from one run to the next in a small file of its own in
// the user's configuration folder. Settings.txt and the project file stay as they are.
namespace qm {

struct PdfSettings {
    int dpi = kDefaultPdfDpi; // the resolution a page's picture pixels are drawn at
};

// $XDG_CONFIG_HOME/quillmeter/pdf.txt (~/.config when the variable is not set).
QString pdfSettingsPath();

// The stored settings; the defaults for every line that is missing, unreadable or out of range.
PdfSettings readPdfSettings(const QString &path = pdfSettingsPath());

// Replaces the file safely; false when it could not be written, the old file then stands.
bool writePdfSettings(const PdfSettings &settings, const QString &path = pdfSettingsPath());

} // namespace qm
