#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace qm {

// The picture's own pixels, read by region. A loader makes one beside the shown (possibly
// reduced) picture, so a close look never depends on the shown copy's scale.
class FullResolutionSource {
public:
    virtual ~FullResolutionSource() = default;
    // The picture's size in its own pixels.
    virtual QSize size() const = 0;
    // The pixels of `rect` (in picture pixels, clipped to the picture) as an RGB32 or ARGB32
    // image of the clipped rectangle's size; null when they cannot be read. Safe to call from
    // several threads at once.
    virtual QImage region(const QRect &rect) const = 0;
    // Makes later regions quicker to read, in the background; by default nothing to do.
    virtual void prepare() const {}

    // The picture drawn `scale` times finer than its own pixels: the pixels of `rect`, given in
    // those finer pixels and clipped to the picture drawn so, as RGB32. Finer pixel i covers the
    // picture positions [i / scale, (i + 1) / scale). By default the picture's own pixels
    // enlarged as sharp squares; a source that can draw finer (a PDF page) draws afresh. Null
    // when they cannot be read or would be too large. Safe to call from several threads.
    virtual QImage scaledRegion(const QRect &rect, double scale) const;
    // Whether scaledRegion shows detail finer than the picture's own pixels.
    virtual bool drawsFiner() const { return false; }

    // A source resampled from another (a levelled picture): that source, and where a position
    // lies in it and back. Null for a source of pixels as loaded.
    virtual const FullResolutionSource *original() const { return nullptr; }
    virtual QPointF toOriginal(QPointF position) const { return position; }
    virtual QPointF fromOriginal(QPointF position) const { return position; }
};

} // namespace qm
