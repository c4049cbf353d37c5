#pragma once

#include "picture/loaded_picture.h"
#include "picture/pdf_document.h"

#include <QFuture>
#include <QSize>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// Opens one page of a PDF as the window's picture.
namespace qm {

// What opening a page gave: on Ok the page as a picture, else why not.
struct PdfPageLoad {
    PdfStatus status = PdfStatus::Unreadable;
    // The shown copy (the page drawn at a low resolution), the page's pixel size at the chosen
    // resolution and its full-resolution source (a PdfPageSource).
    LoadedPicture picture;
    int page = 0;
    int dpi = 0;
};

// The shown copy never takes more pixels than this, whatever the screen.
inline constexpr qint64 kMaxShownPixels = 16LL * 1024 * 1024;

// Opens `page` (from 1) of `document` with its pixels at `dpi` (held to 72..1200). The shown copy
// is the page drawn at the lowest resolution that still covers `screen` (or at `dpi` when that is
// lower, or no screen is given); the full-resolution pixels are drawn region by region when
// asked. A page larger than a picture may be at `dpi` is TooLarge; drawing the shown copy for
// longer than `limit` is TimedOut.
PdfPageLoad loadPdfPage(const std::shared_ptr<const PdfDocument> &document, int page, int dpi,
                        QSize screen, std::chrono::milliseconds limit = PdfDocument::renderLimit(),
                        const std::function<bool()> &stop = {});
// The same for a file, opened first.
PdfPageLoad loadPdfPage(const QString &path, int page, int dpi, QSize screen);

// PdfDocument::open on a worker thread: a large file is read without the caller waiting.
QFuture<PdfDocument::Opened> openPdfInBackground(const QString &path);

// loadPdfPage on a worker thread: the caller never waits. Cancelling the future abandons the
// drawing.
QFuture<PdfPageLoad>
loadPdfPageInBackground(std::shared_ptr<const PdfDocument> document, int page, int dpi,
                        QSize screen, std::chrono::milliseconds limit = PdfDocument::renderLimit());

} // namespace qm
