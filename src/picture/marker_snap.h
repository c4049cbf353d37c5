#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <optional>
#include <vector>

// Snapping to a data marker, and the measurements marker extraction shares with it: how much
// of a pixel a marker's colour covers over the local background, where long horizontal and
// vertical lines (axes, grid) count as background, and the weighted centroid of that coverage.
namespace qm {

inline constexpr int kSnapRadius = 16; // picture pixels around the pointed position

// The picture rectangle snapToMarker needs around `pointed` (picture pixels): the search circle
// and a ring beyond it that gives the background.
QRect snapArea(QPointF pointed, int radius = kSnapRadius);

// A marker as found in the picture, in picture pixels (pixel i covers [i, i + 1)).
struct FoundMarker {
    QPointF centre;      // the coverage-weighted centroid of the marker's own pixels
    QRgb colour = 0;     // its colour, from its most covered pixels
    QRgb background = 0; // the paper around it
    double reach = 0;    // distance from the centre within which all its pixels lie
    double ink = 0;      // its covered area in pixels (sum of the coverage)
    QSizeF extent;       // width and height of the pixels it covers at least half
};

// The compact, marker-sized blob of pixels that stand out from the local background nearest
// `pointed` within `radius`. Thin lines through it or away from it are not part of it. `area`
// holds the picture's pixels of the rectangle whose top-left corner is `origin`. Empty when
// nothing stands out or what stands out is no compact marker (a line, a large area).
std::optional<FoundMarker> findMarker(const QImage &area, QPoint origin, QPointF pointed,
                                      int radius = kSnapRadius);

// The centre of findMarker's marker; empty where findMarker finds none.
std::optional<QPointF> snapToMarker(const QImage &area, QPoint origin, QPointF pointed,
                                    int radius = kSnapRadius);

// Coverage of each pixel of a region by a marker colour, 0 (paper, a line, another colour)
// to 1 (fully covered), row by row. `hidden` marks pixels that tell nothing about the marker:
// a line of its own colour, or another colour lying on top of it.
struct CoverageMap {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    std::vector<char> hidden;
    float at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

// How much `colour` covers each pixel of `area` over its local background: `background`, or
// on a horizontal or vertical run of at least `lineLength` pixels that differ from it, the
// run's own colour. A pixel whose colour lies further than `tolerance` (RGB distance) from the
// mix of the two counts 0.
CoverageMap markerCoverage(const QImage &area, QRgb colour, QRgb background, int tolerance,
                           int lineLength);

// The coverage-weighted centroid of the pixels within `reach` of the centroid itself, found by
// moving the circle from `start` until it rests (all in the map's pixels; pixel i covers
// [i, i + 1)). A pixel whose mirror image through the centre is hidden does not count, so a
// hidden strip takes away as much on either side; nor do pixels where `mask` is given and 0.
// Empty when nothing is covered.
std::optional<QPointF> coverageCentroid(const CoverageMap &map, QPointF start, double reach,
                                        const std::vector<char> *mask = nullptr);

} // namespace qm
