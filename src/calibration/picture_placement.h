#pragma once

#include "common/twips_rect.h"

#include <QPointF>
#include <QSize>

namespace qm {

// Where a picture's pixels lie on imgBild: the rectangle they fill, in twips relative to
// imgBild's top-left corner, and the picture's own size in pixels. Picture positions are pixels
// as floats: pixel i covers [i, i+1), its centre is i + 0.5.
class PicturePlacement {
public:
    PicturePlacement() = default;
    PicturePlacement(const TwipsRect &area, QSize pixels) : m_area(area), m_pixels(pixels) {}

    const TwipsRect &area() const { return m_area; }
    QSize pixels() const { return m_pixels; }
    // Without a picture or an area to show it in, picture positions are taken as twips, so
    // every position still maps somewhere finite.
    bool isValid() const;

    // Twips relative to imgBild to a picture position, and back.
    QPointF picturePosition(QPointF twips) const;
    QPointF twipsPosition(QPointF picture) const;

private:
    TwipsRect m_area;
    QSize m_pixels;
};

} // namespace qm
