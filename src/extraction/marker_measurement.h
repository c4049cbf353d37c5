#pragma once

#include "picture/marker_snap.h"

#include <QImage>
#include <QPointF>
#include <vector>

namespace qm {

// A measured marker and how much it looks like the sample (1: the same, 0: nothing alike).
struct MeasuredMarker {
    QPointF centre; // picture pixels
    double likeness = 0;
};

// Measures the markers like `sample` at `places` (picture positions, first estimates) in
// `band`, the picture's pixels (RGB32) of the rectangle whose top-left corner is `origin`. A
// marker apart from others is measured by the weighted centroid of its colour's coverage; a
// group of overlapping markers first by fitting the sample's pattern to all of them at once,
// then each by the centroid of what the others leave of it, where that agrees.
std::vector<MeasuredMarker> measureMarkers(const QImage &band, QPoint origin,
                                           std::vector<QPointF> places, const FoundMarker &sample,
                                           int tolerance);

} // namespace qm
