#pragma once

#include "picture/marker_snap.h"

#include <QImage>
#include <QPointF>
#include <vector>

namespace qm {

// Where in a band of the picture markers like `sample` may lie, one first estimate per marker:
// blobs of its colour (within `tolerance`) of about its size; a blob of overlapping markers is
// split into one place per marker, lines of the marker's own colour are taken out of a blob
// they run through, and the pieces of a marker that such a line or noise cut apart are joined.
// `band` holds the picture's pixels (RGB32, no alpha) of the rectangle whose top-left corner is
// `origin`; only places from row `top` up to, not including, row `bottom` (picture rows) are
// returned, so bands that overlap give each place once.
std::vector<QPointF> markerCandidates(const QImage &band, QPoint origin, const FoundMarker &sample,
                                      int tolerance, int top, int bottom);

// Horizontal and vertical runs at least this long (picture pixels) count as lines, not as
// markers like `sample`.
int lineLengthFor(const FoundMarker &sample);

} // namespace qm
