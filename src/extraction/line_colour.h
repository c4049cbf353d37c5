#pragma once

#include <QRgb>

namespace qm {

// How much of a line's colour a pixel holds. An anti-aliased pixel is a blend of the background
// and the line's colour, so its difference from the background points the same way as the
// line's, scaled by how much of the pixel the line covers. A pixel whose difference points
// elsewhere (another line's colour, a blend with it) does not match.
class LineColour {
public:
    // `tolerance`: how far a pixel may lie from the blends of the background and the line's
    // colour and still match, in brightness levels (0 to 255; colour differences count a
    // little less).
    LineColour(QRgb background, QRgb line, double tolerance);

    struct Reading {
        double cover = 0;    // share of the line's colour: 0 background, 1 the line's colour
        double strength = 0; // the pixel's difference from the background in the same unit
        bool matches = true;
    };
    Reading read(QRgb pixel) const;

    QRgb background() const { return m_background; }
    QRgb line() const { return m_line; }
    // The line's distance from the background, in the tolerance's unit.
    double contrast() const { return m_contrast; }

private:
    QRgb m_background;
    QRgb m_line;
    double m_tolerance;
    double m_cover[3]; // the line's difference from the background, weighted for covers
    double m_match[3]; // and weighted for matching
    double m_coverNorm = 0;
    double m_contrast = 0;
};

} // namespace qm
