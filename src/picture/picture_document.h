#pragma once

#include "picture/full_resolution_source.h"
#include "picture/loaded_picture.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <memory>
#include <optional>

namespace qm {

// The picture the window works on, as one value every part reads: the copy it shows (a large
// picture reduced) and the picture's own pixels by region, whether it came from a file or from
// the clipboard. Copies share the pixels.
class PictureDocument {
public:
    // No picture.
    PictureDocument() = default;
    // A picture read from a file; without a source of its own its shown copy is its pixels.
    explicit PictureDocument(const LoadedPicture &loaded);
    // A picture held whole, such as a pasted bitmap: its own pixels are the shown ones.
    explicit PictureDocument(const QImage &image);

    bool isNull() const { return m_shown.isNull(); }
    // What the window draws; smaller than pixelSize() when shown reduced.
    const QImage &shown() const { return m_shown; }
    // The picture's own size in pixels.
    QSize pixelSize() const { return m_pixelSize; }
    // The full-resolution pixels; empty only without a picture.
    const std::shared_ptr<const FullResolutionSource> &source() const { return m_source; }

    // The picture's own pixels of `rect` (clipped to the picture) as RGB32 or ARGB32; null
    // outside the picture or when they cannot be read.
    QImage region(const QRect &rect) const;
    // The centre of the marker near `pointed` (picture pixels), from the picture's own pixels
    // (a levelled picture's as loaded, the centre turned along); empty when nothing stands out
    // there.
    std::optional<QPointF> markerCentre(QPointF pointed) const;

private:
    QImage m_shown;
    QSize m_pixelSize;
    std::shared_ptr<const FullResolutionSource> m_source;
};

} // namespace qm
