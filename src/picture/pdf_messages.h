#pragma once

#include "picture/pdf_document.h"

#include <QString>

namespace qm {

// The key of the language file that says why a PDF or its page cannot be had; empty for Ok and
// Cancelled.
const char *pdfStatusKey(PdfStatus status);

// The message the window shows when a PDF or one of its pages cannot be opened, in language
// `language` (0 English, 1 German); empty for Ok and Cancelled, which need none. `path` is the
// PDF, `page` from 1, `dpi` the resolution asked for.
QString pdfStatusMessage(PdfStatus status, const QString &path, int page, int dpi, qint16 language);

} // namespace qm
