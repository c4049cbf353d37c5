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
    QSizeF extent;       // width and height of its body: the pixels it covers for the most part
    int body = 0;        // pixels in its body
    double bodyInk = 0;  // the coverage summed over its body
    double spread = 0;   // coverage-weighted mean squared distance of its body from the centre
    // Its coverage around the pixel holding the centre: (2 * patchRadius + 1)^2 values row by
    // row, the middle one for that pixel.
    int patchRadius = 0;
    std::vector<float> patch;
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
// to 1 (fully covered; more where the marker is stronger than the colour), row by row.
// `hidden` marks pixels that tell nothing about the marker, and why: a horizontal or a
// vertical line of its own colour or drawn over it, or something else on top of it.
struct CoverageMap {
    enum Hidden : char { Shown = 0, ByRow = 1, ByColumn = 2, ByOther = 4 };
    int width = 0;
    int height = 0;
    std::vector<float> values;
    std::vector<char> hidden;
    float at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

// How much `colour` covers each pixel of `window` in `picture` over its local background:
// `background`, or on a thin horizontal or vertical run of at least `lineLength` pixels that
// differ from it (two thirds of that where the run leaves the window), the run's own colour.
// A pixel whose colour lies further than `tolerance` (RGB distance) from the mix of the two
// counts 0. The map covers `window` clipped to the picture.
CoverageMap markerCoverage(const QImage &picture, QRect window, QRgb colour, QRgb background,
                           int tolerance, int lineLength);

// The coverage-weighted centroid of the pixels within `reach` of the centroid itself, found by
// moving the circle from `start` until it rests (all in the map's pixels; pixel i covers
// [i, i + 1)). What hidden pixels would show is taken from their mirror image: across the
// centre line for a line's strip (which does not move the centre along the line at all),
// through the centre otherwise. Pixels where `mask` is given and 0 do not count. Empty when
// nothing is covered.
std::optional<QPointF> coverageCentroid(const CoverageMap &map, QPointF start, double reach,
                                        const std::vector<char> *mask = nullptr);

} // namespace qm
