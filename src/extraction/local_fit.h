#pragma once

#include <QPointF>
#include <vector>

namespace qm {

// The last stretch of a followed line as a parabola in the frame of the sampling: the minor
// coordinate (y when sampling columns, x when sampling rows) over the major one, so the line's
// place and direction a little further on can be foreseen, also across a gap.
class LocalFit {
public:
    // Fits the last points of `points` (at most `count`, within `span` pixels along the line
    // from the last one). `rows`: the major axis is y.
    LocalFit(const std::vector<QPointF> &points, bool rows, int count = 12, double span = 10);

    bool valid() const { return m_valid; }
    // The minor coordinate at major coordinate `major`.
    double at(double major) const;
    // d minor / d major at `major`.
    double slope(double major) const;

private:
    bool m_valid = false;
    double m_origin = 0; // the last point's major coordinate
    double m_base = 0;   // and its minor one
    double m_a = 0, m_b = 0, m_c = 0;
};

} // namespace qm
