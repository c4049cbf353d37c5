#pragma once

#include <QImage>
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
};

} // namespace qm
