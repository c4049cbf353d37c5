#pragma once

#include <QPointF>
#include <optional>

namespace qm {

// A value pair of the plot.
struct PlotValue {
    double x = 0;
    double y = 0;
};

// The one mapping from a picture position to a value pair and back. Picture positions are
// pixels as floats: pixel i covers [i, i+1), its centre is i + 0.5; y runs down.
class PlotMapping {
public:
    // One axis: two picture coordinates (x for the X axis, y for the Y axis) and the axis
    // coordinates there. On a log axis the axis coordinate is the exponent: the value is
    // 10 to its power.
    struct Axis {
        double p0 = 0;
        double u0 = 0;
        double p1 = 1;
        double u1 = 1;
        bool log = false;
    };

    PlotMapping() = default;
    PlotMapping(Axis x, Axis y) : m_x(x), m_y(y) {}

    // An axis from two picture coordinates and the values there as the axis' labels read
    // them (not exponents); empty when the two coordinates coincide, or on a log axis when
    // a value is not positive.
    static std::optional<Axis> axisFromValues(double p0, double v0, double p1, double v1, bool log);

    // The value pair at a picture position.
    PlotValue value(QPointF picture) const;
    // The picture position of a value pair; empty when an axis maps every position to one
    // value, or a log axis is asked for a value that is not positive.
    std::optional<QPointF> picture(PlotValue value) const;

    const Axis &xAxis() const { return m_x; }
    const Axis &yAxis() const { return m_y; }

private:
    Axis m_x;
    Axis m_y;
};

} // namespace qm
