/*
 * Serves a PDF page at a fixed resolution as a full-resolution source, drawing each asked-for
 * region on demand with PdfDocument's Exact drawing. scaledRegion redraws the page at the
 * resolution times the scale instead of resampling pixels; its bounds become the scaled size
 * rounded up. A 2480x3508 page at 300 dpi and scale 2 is drawn at 600 dpi within 4960x7016.
 */
#include "picture/pdf_page_source.h"

#include "picture/pdf_document.h"

#include <cmath>

namespace qm {

PdfPageSource::PdfPageSource(std::shared_ptr<const PdfDocument> document, int page, double dpi,
                             QSize size)
    : m_document(std::move(document)), m_page(page), m_dpi(dpi), m_size(size) {}

QImage PdfPageSource::region(const QRect &rect) const {
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), m_size));
    if (clipped.isEmpty())
        return QImage();
    // A failed drawing gives a null image, since Rendered's image is empty on any status but Ok.
    return m_document->render(m_page, m_dpi, clipped).image;
}

QImage PdfPageSource::scaledRegion(const QRect &rect, double scale) const {
    if (!(scale > 0) || !std::isfinite(scale))
        return QImage();
    // Scale 1 is the picture's own pixels, drawn exactly as region() draws them.
    if (scale == 1)
        return region(rect);
    const double dpi = m_dpi * scale;
    // Capping at 2.0e9 keeps the int conversion in range and matches the coordinate bound render
    // enforces.
    const QRect page(0, 0, int(std::min(std::ceil(m_size.width() * scale), 2.0e9)),
                     int(std::min(std::ceil(m_size.height() * scale), 2.0e9)));
    const QRect clipped = rect.intersected(page);
    if (clipped.isEmpty())
        return QImage();
    return m_document->render(m_page, dpi, clipped).image;
}

} // namespace qm
