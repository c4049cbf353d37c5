#pragma once

#include "picture/full_resolution_source.h"
#include "picture/marker_snap.h"

#include <QPointF>
#include <QRect>
#include <optional>
#include <vector>

// Finding every data marker of a series from one clicked marker: its colour, size and shape
// are taken from the picture's own pixels, then the plot area is read band by band and each
// marker like it is measured by the weighted centroid of its colour's coverage. Positions are
// picture positions: pixel i covers [i, i + 1).
namespace qm {

// The clicked marker, as the pattern the others are found by.
using MarkerSample = FoundMarker;

// The colour tolerance findMarkers takes unless told otherwise (RGB distance).
inline constexpr int kDefaultMarkerTolerance = 60;

// The marker nearest `at` within `radius` picture pixels: its colour from its own most covered
// pixels (not the clicked pixel), its size and coverage pattern. Empty when there is no
// compact marker there (nothing, a bare line, a large area).
std::optional<MarkerSample> sampleMarker(const FullResolutionSource &picture, QPointF at,
                                         int radius = kSnapRadius);

// The centres of all markers inside `box` (picture pixels; clipped to the picture) that have
// the sample's colour within `tolerance` (RGB distance of a pixel from the mix of paper and
// marker colour; measuring a found marker allows twice that, for the colour JPEG smears at
// its edges) and its size and shape: markers overlapping by up to half their size count as
// two, lines of any colour crossing a marker do not move its centre. Sorted by X, then Y. The
// picture is read in bands, two at a time, never whole.
std::vector<QPointF> findMarkers(const FullResolutionSource &picture, const MarkerSample &sample,
                                 QRect box, int tolerance = kDefaultMarkerTolerance);

} // namespace qm
