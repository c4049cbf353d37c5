#include "picture/picture_document.h"

#include "picture/image_source.h"
#include "picture/marker_snap.h"

namespace qm {

PictureDocument::PictureDocument(const LoadedPicture &loaded)
    : m_shown(loaded.image),
      m_pixelSize(loaded.pixelSize.isValid() ? loaded.pixelSize : loaded.image.size()),
      m_source(loaded.full) {
    if (m_shown.isNull()) {
        *this = PictureDocument();
        return;
    }
    if (!m_source)
        m_source = std::make_shared<ImageSource>(m_shown);
}

PictureDocument::PictureDocument(const QImage &image)
    : m_shown(image), m_pixelSize(image.size()),
      m_source(image.isNull() ? nullptr : std::make_shared<ImageSource>(image)) {}

QImage PictureDocument::region(const QRect &rect) const {
    if (!m_source)
        return QImage();
    // A source read from a file region by region gets ready for the next read in the
    // background; for pixels held whole there is nothing to do.
    m_source->prepare();
    return m_source->region(rect);
}

std::optional<QPointF> PictureDocument::markerCentre(QPointF pointed) const {
    const QRect area = snapArea(pointed).intersected(QRect(QPoint(), m_pixelSize));
    if (area.isEmpty())
        return std::nullopt;
    const QImage pixels = region(area);
    if (pixels.size() != area.size())
        return std::nullopt;
    return snapToMarker(pixels, area.topLeft(), pointed);
}

} // namespace qm
