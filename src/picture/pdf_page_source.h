#pragma once

#include "picture/full_resolution_source.h"

#include <memory>

namespace qm {

class PdfDocument;

// A PDF page as a picture: its pixels are those of the page drawn at a chosen resolution, drawn
// region by region when asked, so a page at 1200 dpi never lies in memory whole. A finer look
// draws the page afresh at that resolution, so lines stay sharp at any magnification.
class PdfPageSource final : public FullResolutionSource {
public:
    // `page` from 1; `size` the page's pixel size at `dpi` (PdfDocument::pixelSize).
    PdfPageSource(std::shared_ptr<const PdfDocument> document, int page, double dpi, QSize size);

    QSize size() const override { return m_size; }
    QImage region(const QRect &rect) const override;
    QImage scaledRegion(const QRect &rect, double scale) const override;
    bool drawsFiner() const override { return true; }

    int page() const { return m_page; }
    double dpi() const { return m_dpi; }
    const std::shared_ptr<const PdfDocument> &document() const { return m_document; }

private:
    std::shared_ptr<const PdfDocument> m_document;
    int m_page;
    double m_dpi;
    QSize m_size;
};

} // namespace qm
