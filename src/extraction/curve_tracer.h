#pragma once

#include "extraction/cross_section.h"
#include "extraction/line_colour.h"
#include "extraction/tile_reader.h"
#include "picture/full_resolution_source.h"

#include <QPointF>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {

// Where and how a curve is followed.
struct CurveSettings {
    static constexpr double kDefaultTolerance = 48;
    static constexpr double kDefaultGap = 8;

    QRect box;                  // picture pixels the curve may use; empty: the whole picture
    std::optional<QRgb> colour; // the curve's colour; empty: taken from the pixels at the click
    double tolerance =
        kDefaultTolerance;    // RGB distance from the curve's blends with the background
    double gap = kDefaultGap; // longest gap bridged (dashes, dots), picture pixels
};

// A followed curve: the centre of the line at every pixel column it crosses (every row where it
// runs steep), in the order the line runs. Stretches through gaps and crossings have
// no points of their own.
struct TracedCurve {
    std::vector<QPointF> points; // picture positions: pixel i covers [i, i + 1)
    bool closed = false;         // the line came back to where it was clicked
    QRgb colour = 0;             // the curve's colour as taken
    QRgb background = 0;
    double width = 0; // the line's width across, picture pixels (as its colour was taken)
};

// Follows the curve under a clicked position in both directions, to its ends or to the box's
// edge. Gaps up to the settings' length are bridged; at a crossing it goes straight on, so a
// crossing line of its own colour is passed where the direction continues smoothly. An open
// curve comes out from its end with the smaller picture x; a closed one from the click on.
class CurveTracer {
public:
    // Empty when no line stands out from the background at `at`.
    static std::optional<TracedCurve> trace(const FullResolutionSource &source, QPointF at,
                                            const CurveSettings &settings);

private:
    struct Start {
        QPointF point;
        QPointF direction;
        double mass = 0;
    };
    CurveTracer(TileReader &reader, LineColour colour, QRect box, double floor, double gap);
    std::optional<Start> start(QPoint seed);
    // The line's points from `from` on in `direction`, `from` first.
    std::vector<QPointF> follow(QPointF from, QPointF direction, bool mayClose);
    // The cut across the line on pixel column (or row, `rows`) `line` near `expected`.
    CrossSection::Result cut(bool rows, int line, double expected, int radius, double reach);
    // Whether a point of the line with this direction lies where the line already went.
    bool revisits(QPointF p, QPointF direction) const;
    void remember(QPointF p, QPointF direction);
    double baseline() const;

    TileReader &m_reader;
    LineColour m_colour;
    QRect m_box;
    double m_floor; // covers up to this are background (noise)
    double m_gap;
    std::vector<double> m_masses; // normalised masses of the last clean cuts
    double m_width = 0;           // the usual mass when none is known in this direction
    std::unordered_map<std::uint64_t, long> m_visited; // cell and orientation -> point number
    long m_count = 0;
    QPointF m_start;
    bool m_closed = false;
};

} // namespace qm
