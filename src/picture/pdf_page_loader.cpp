/*
 * Turns one PDF page into the window's picture. A quick, low-resolution copy of the whole page is
 * drawn now, and a PdfPageSource draws full-resolution regions later at the held dpi. The document
 * must already be open; the path overload opens it on the calling thread first. The two background
 * functions run open and load on the global thread pool, each through a shared promise. The page
 * load's stop test reads the promise's cancel state, so cancelling its future ends the drawing.
 */
#include "picture/pdf_page_loader.h"

#include "picture/pdf_page_source.h"
#include "storage/pdf_settings.h"

#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// The resolution of the shown copy: the lowest that covers the screen, at most `dpi`, and small
// enough for kMaxShownPixels.
double shownDpi(QSizeF points, double dpi, QSize screen) {
    double shown = dpi;
    // Taking the larger ratio makes both sides cover the screen. A 595x842-point page on a
    // 1920x1080 screen gives about 232 and 92, so about 232 dpi, a 1920x2717 copy.
    if (screen.isValid() && !screen.isEmpty())
        shown = std::min(dpi, std::max(screen.width() * 72.0 / points.width(),
                                       screen.height() * 72.0 / points.height()));
    const double pixels = points.width() * points.height() * shown * shown / (72.0 * 72.0);
    // Scales the resolution by the square root, so the area lands on the cap: four times too many
    // pixels halves it.
    if (pixels > double(kMaxShownPixels))
        shown *= std::sqrt(double(kMaxShownPixels) / pixels);
    return shown;
}

} // namespace

PdfPageLoad loadPdfPage(const std::shared_ptr<const PdfDocument> &document, int page, int dpi,
                        QSize screen, std::chrono::milliseconds limit,
                        const std::function<bool()> &stop) {
    PdfPageLoad result;
    result.page = page;
    // Held before any check, so even a failed load reports the resolution actually used.
    result.dpi = std::clamp(dpi, kMinPdfDpi, kMaxPdfDpi);
    // A null document keeps the default Unreadable status.
    if (!document)
        return result;
    if (page < 1 || page > document->pageCount()) {
        result.status = PdfStatus::NoSuchPage;
        return result;
    }
    const QSizeF points = document->pageSize(page);
    if (points.isEmpty()) {
        result.status = PdfStatus::Damaged;
        return result;
    }
    // Here the page size is known, so an empty result means fitsLimit refused the page at this
    // resolution.
    const QSize pixels = document->pixelSize(page, result.dpi);
    if (pixels.isEmpty()) {
        result.status = PdfStatus::TooLarge;
        return result;
    }
    const double low = shownDpi(points, result.dpi, screen);
    // At least one pixel each way, so render never refuses an empty rectangle for a very thin
    // page.
    const QSize shown(std::max(1, int(std::round(points.width() * low / 72.0))),
                      std::max(1, int(std::round(points.height() * low / 72.0))));
    PdfDocument::Rendered rendered = document->render(page, low, QRect(QPoint(0, 0), shown),
                                                      PdfDocument::Drawing::Quick, limit, stop);
    // TimedOut, Cancelled and the other failures from the drawing pass on unchanged.
    if (rendered.status != PdfStatus::Ok) {
        result.status = rendered.status;
        return result;
    }
    result.status = PdfStatus::Ok;
    result.picture.image = std::move(rendered.image);
    result.picture.pixelSize = pixels;
    // The source holds the document alive and draws at the chosen dpi, not the low one used for
    // the shown copy.
    result.picture.full = std::make_shared<PdfPageSource>(document, page, result.dpi, pixels);
    return result;
}

PdfPageLoad loadPdfPage(const QString &path, int page, int dpi, QSize screen) {
    const PdfDocument::Opened opened = PdfDocument::open(path);
    if (opened.status != PdfStatus::Ok) {
        PdfPageLoad result;
        result.status = opened.status;
        result.page = page;
        result.dpi = std::clamp(dpi, kMinPdfDpi, kMaxPdfDpi);
        return result;
    }
    // This overload uses the default time limit and cannot be stopped.
    return loadPdfPage(opened.document, page, dpi, screen);
}

QFuture<PdfDocument::Opened> openPdfInBackground(const QString &path) {
    auto promise = std::make_shared<QPromise<PdfDocument::Opened>>();
    QFuture<PdfDocument::Opened> future = promise->future();
    promise->start();
    // The job holds the promise, so it finishes the future even after the caller has dropped it.
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(PdfDocument::open(path));
        promise->finish();
    });
    return future;
}

QFuture<PdfPageLoad> loadPdfPageInBackground(std::shared_ptr<const PdfDocument> document, int page,
                                             int dpi, QSize screen,
                                             std::chrono::milliseconds limit) {
    // QThreadPool takes a copyable job; the promise is not.
    auto promise = std::make_shared<QPromise<PdfPageLoad>>();
    QFuture<PdfPageLoad> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, document, page, dpi, screen, limit] {
        const QPromise<PdfPageLoad> &p = *promise;
        // The reference stays valid because the job's copy of the promise outlives the call.
        PdfPageLoad result =
            loadPdfPage(document, page, dpi, screen, limit, [&p] { return p.isCanceled(); });
        // A result is added even when cancelled; it then carries the Cancelled status.
        promise->addResult(std::move(result));
        promise->finish();
    });
    return future;
}

} // namespace qm
