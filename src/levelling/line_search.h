#pragma once

#include "picture/full_resolution_source.h"

#include <vector>

// Finding the long straight dark lines of a picture that should be horizontal or vertical.
namespace qm {

// A straight line as the search found it, roughly, in picture pixels. "Along" is x for a line
// that should be horizontal and y for one that should be vertical; "across" is the other.
struct LineGuess {
    bool vertical = false;
    double offset = 0; // across coordinate of the centre line at along 0
    double slope = 0;  // change across per pixel along
    double from = 0;   // along extent
    double to = 0;
    double halfWidth = 1; // half the line's width, roughly
    double tolerance = 4; // how far the true centre line may lie from this one
    double across(double along) const { return offset + slope * along; }
    double length() const { return to - from; }
};

// Lines turned by at most this many degrees from horizontal or vertical are searched.
inline constexpr double kSearchDegrees = 10.5;

// The straight dark lines at least `minFraction` of the picture's width (horizontal ones) or
// height (vertical ones) long, without gaps, thin against the picture. The whole picture is
// read once, band by band, into an overview in which every cell keeps the darkest of the
// pixels it stands for, so a thin line keeps its darkness.
std::vector<LineGuess> findStraightLines(const FullResolutionSource &picture,
                                         double minFraction = 1.0 / 3);

// The luminance of a pixel (0 black to 255 white), as drawn on white paper when transparent.
inline int luminance(QRgb p) {
    const int grey = (qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29) >> 8;
    const int a = qAlpha(p);
    return a == 255 ? grey : (grey * a + 255 * (255 - a)) / 255;
}

} // namespace qm
