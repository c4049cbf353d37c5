#pragma once

#include "levelling/line_measure.h"
#include "picture/full_resolution_source.h"

#include <QPointF>
#include <optional>

// "Level automatically" and levelling by clicks: the angle by which the chart in a picture is
// turned, from its long straight lines.
namespace qm {

// Where the axes lie, in picture pixels, so the lines nearest them are measured; without a
// hint the longest line of that direction is.
struct LevelHints {
    std::optional<QPointF> xAxis; // a point on the X axis marker (a line that should be horizontal)
    std::optional<QPointF> yAxis; // a point on the Y axis marker (a line that should be vertical)
};

struct LevelFinding {
    double degrees = 0; // the level angle, as LevelTurn has it
    std::optional<MeasuredLine> horizontal;
    std::optional<MeasuredLine> vertical;
};

// Finds the long straight dark line nearest each hint (one that should be horizontal, one that
// should be vertical), each longer than a third of the picture's width or height, and measures
// their angles from their own pixels. Both found and agreeing, the angle is their mean weighted
// by their precision; else the horizontal line's, or the vertical one's when it is the only one.
// Empty when the picture has no such line. On a picture levelled already it gives the turn
// that remains, to be added to the angle that levelled it (turns about the centre add up).
std::optional<LevelFinding> findLevel(const FullResolutionSource &picture,
                                      const LevelHints &hints = {});

// The angle by which the chart in `picture` is turned, in degrees, counter-clockwise as seen on
// screen positive (a chart turned clockwise by 1° gives about -1): the angle findLevel gives.
std::optional<double> findLevelAngle(const FullResolutionSource &picture,
                                     const LevelHints &hints = {});

// Pixels around a pointed position in which snapToLine looks for a line.
inline constexpr int kLineSnapRadius = 16;

// The middle, across its width, of the straight dark line that passes within `radius` of
// `pointed` (picture pixels): the point of its centre line nearest `pointed`, measured from the
// line's pixels over a stretch of three times the radius each way. A line that should be
// horizontal or vertical within the levelling range; of two (a corner), the nearer. Empty when
// no line passes there.
std::optional<QPointF> snapToLine(const FullResolutionSource &picture, QPointF pointed,
                                  int radius = kLineSnapRadius);

} // namespace qm
