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
    if (!m_source)
        return std::nullopt;
    // A levelled picture's marker is measured in the pixels as loaded and its centre turned
    // along: resampling clips the filter's overshoot at paper and ink, which moves a small
    // marker's weighted centre by a few hundredths of a pixel.
    const FullResolutionSource *own = m_source->original();
    const FullResolutionSource &pixels = own ? *own : *m_source;
    const QPointF at = own ? m_source->toOriginal(pointed) : pointed;
    const QRect area = snapArea(at).intersected(QRect(QPoint(), pixels.size()));
    if (area.isEmpty())
        return std::nullopt;
    pixels.prepare();
    const QImage image = pixels.region(area);
    if (image.size() != area.size())
        return std::nullopt;
    const std::optional<QPointF> centre = snapToMarker(image, area.topLeft(), at);
    if (!centre || !own)
        return centre;
    return m_source->fromOriginal(*centre);
}

} // namespace qm
