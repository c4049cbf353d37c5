/*
 * Draws page thumbnails of a shared PDF document on one worker thread started by the constructor
 * and stopped by the destructor. want() sets a range of pages under m_mutex and wakes the worker.
 * The worker takes the first page in that range not yet marked in m_done, marks it, renders it
 * outside the lock and emits ready() with the image. m_stop is both the worker's exit flag and the
 * cancel callback handed to each render, so destruction interrupts a drawing under way.
 */
#include "picture/pdf_thumbnails.h"

#include "picture/pdf_document.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// A thumbnail that takes longer is left blank, so the pages after it are not held up.
constexpr std::chrono::milliseconds kThumbnailLimit{3000};

} // namespace

PdfThumbnails::PdfThumbnails(std::shared_ptr<const PdfDocument> document, QSize box,
                             QObject *parent)
    : QObject(parent), m_document(std::move(document)), m_box(box),
      m_done(size_t(std::max(0, m_document ? m_document->pageCount() : 0)), false) {
    // The worker reads the members at once, so it is started only after all of them are set.
    m_worker = std::thread([this] { work(); });
}

PdfThumbnails::~PdfThumbnails() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the worker cannot test its wait condition and then sleep past the
        // change.
        m_stop = true;
    }
    m_changed.notify_all();
    // Joined before the members go away; a render under way ends early because its stop callback
    // reads m_stop.
    m_worker.join();
}

void PdfThumbnails::want(int first, int last) {
    {
        std::lock_guard lock(m_mutex);
        // Clamped to the document's pages: want(0, 500) on a 120-page document gives 1 to 120. A
        // range with first > last makes nextPage() return 0, and the worker rests.
        m_first = std::max(1, first);
        m_last = std::min(last, int(m_done.size()));
    }
    m_changed.notify_all();
}

QSize PdfThumbnails::thumbnailSize(int page) const {
    const QSizeF points = m_document ? m_document->pageSize(page) : QSizeF();
    if (points.isEmpty() || m_box.isEmpty())
        return QSize();
    // The smaller ratio makes the page fit both sides of the box. A 612 × 792 point page in a 200
    // × 200 box gives scale 0.2525 and a thumbnail of 155 × 200. The clamp keeps a very thin page
    // at least 1 pixel wide.
    const double scale = std::min(m_box.width() / points.width(), m_box.height() / points.height());
    return QSize(std::clamp(int(std::round(points.width() * scale)), 1, m_box.width()),
                 std::clamp(int(std::round(points.height() * scale)), 1, m_box.height()));
}

int PdfThumbnails::nextPage() const {
    for (int page = m_first; page <= m_last; ++page)
        if (!m_done[size_t(page - 1)])
            return page;
    return 0;
}

void PdfThumbnails::work() {
    const std::function<bool()> stop = [this] { return m_stop.load(); };
    for (;;) {
        int page = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || nextPage() != 0; });
            if (m_stop)
                return;
            page = nextPage();
            // Marked before drawing, so no page is drawn twice even if want() repeats its range,
            // and a page that fails or times out is not tried again.
            m_done[size_t(page - 1)] = true;
        }
        QImage image;
        const QSize size = thumbnailSize(page);
        if (!size.isEmpty()) {
            const QSizeF points = m_document->pageSize(page);
            // The resolution that makes the page exactly as wide as its thumbnail.
            const double dpi = size.width() * 72.0 / points.width();
            image = m_document
                        ->render(page, dpi, QRect(QPoint(0, 0), size), PdfDocument::Drawing::Quick,
                                 kThumbnailLimit, stop)
                        .image;
        }
        // Checked again after rendering, so nothing is emitted once the destructor has asked the
        // worker to stop.
        if (m_stop)
            return;
        emit ready(page, image);
    }
}

} // namespace qm
