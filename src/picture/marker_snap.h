#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <optional>

// Snapping to a data marker: the centre of the blob of pixels that stand out from the local
// background near a pointed position.
namespace qm {

inline constexpr int kSnapRadius = 16; // picture pixels around the pointed position

// The picture rectangle snapToMarker needs around `pointed` (picture pixels): the search circle
// and a ring beyond it that gives the background.
QRect snapArea(QPointF pointed, int radius = kSnapRadius);

// The difference-weighted centroid, in picture pixels, of the connected blob of pixels that
// differ clearly from the background within `radius` of `pointed`. `area` holds the picture's
// pixels of the rectangle whose top-left corner is `origin`. Empty when nothing stands out.
std::optional<QPointF> snapToMarker(const QImage &area, QPoint origin, QPointF pointed,
                                    int radius = kSnapRadius);

} // namespace qm
