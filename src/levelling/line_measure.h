#pragma once

#include "levelling/line_search.h"

#include <optional>

// Measuring a straight line to a fraction of a pixel from its own anti-aliased pixels.
namespace qm {

// A line measured: its centre line in picture pixels (along and across as in LineGuess) and the
// level angle it gives.
struct MeasuredLine {
    bool vertical = false;
    double offset = 0; // across coordinate of the centre line at along 0
    double slope = 0;  // change across per pixel along
    double from = 0;   // along extent of the centres the fit kept
    double to = 0;
    double width = 0;        // the line's width across, from its darkness
    int tried = 0;           // positions along at which a centre was looked for
    int samples = 0;         // centres the fit kept
    double spread = 0;       // their root-mean-square distance from the centre line
    double degrees = 0;      // the level angle (as LevelTurn has it) that makes the line straight
    double sigmaDegrees = 0; // the standard error of that angle
    double across(double along) const { return offset + slope * along; }
    double length() const { return to - from; }
};

// Measures the line near `guess`: at every pixel position along (every few on a long line) the
// darkness-weighted centre across the line, then a straight line fitted with outliers (ticks,
// crossing lines, labels touching it) left out. Empty when too few centres are found or they
// do not lie on a straight line. A centre taken pixel by pixel is off by a small pattern that
// repeats with every pixel the line climbs across (up to 0.02 pixel for a sharp line a fraction
// over whole pixels wide). Over a long line it averages out; with `pattern` it is fitted beside
// the line, which a short stretch needs.
std::optional<MeasuredLine> measureLine(const FullResolutionSource &picture, const LineGuess &guess,
                                        bool pattern = false);

} // namespace qm
