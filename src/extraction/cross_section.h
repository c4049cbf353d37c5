#pragma once

#include <vector>

namespace qm {

// One cut across a line: the pixels of one column (or row) near where the line is expected,
// read as shares of the line's colour. Finds the line's piece nearest the expected place and
// its intensity-weighted centre. For an anti-aliased line every pixel holds the share of its
// area the line covers, so the weighted centre of a whole cut is the line's centre there, to a
// fraction of a pixel.
class CrossSection {
public:
    struct Pixel {
        double cover = 0;    // share of the line's colour (may be slightly below 0 from noise)
        double strength = 0; // difference from the background, same unit
        bool matches = true; // false: another colour
    };

    enum class Kind {
        Clean,     // one piece of the line, background on both sides
        Disturbed, // the piece runs into another line or out of the cut
        Empty,     // nothing of the line's colour near the expected place
    };

    struct Result {
        Kind kind = Kind::Empty;
        double centre = 0; // in the cut's coordinates: pixel i covers [first + i, first + i + 1)
        double mass = 0;   // sum of the covers taken
        double peak = 0;   // the highest cover of the line's colour within reach
    };

    // `pixels` starts at coordinate `first`; the line is expected at `expected` and may lie
    // `reach` from it. Covers at or below `floor` count as background.
    static Result measure(const std::vector<Pixel> &pixels, int first, double expected,
                          double reach, double floor);

    // A cover from which a pixel counts as the line's core.
    static constexpr double kCore = 0.25;
    // A cover up to which a cut may end in the line's rim.
    static constexpr double kTail = 0.1;
};

} // namespace qm
