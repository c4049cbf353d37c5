#include "calibration/plot_mapping.h"

#include <cmath>

namespace qm {
namespace {

double axisValue(const PlotMapping::Axis &a, double p) {
    // A zero span shows the start value everywhere, as the readout does.
    const double span = a.p1 - a.p0;
    const double k = span != 0 ? (a.u1 - a.u0) / span : 0.0;
    const double u = a.u0 + k * (p - a.p0);
    return a.log ? std::pow(10.0, u) : u;
}

std::optional<double> axisPosition(const PlotMapping::Axis &a, double v) {
    if (a.log && !(v > 0))
        return std::nullopt;
    const double u = a.log ? std::log10(v) : v;
    if (a.u1 == a.u0 || a.p1 == a.p0)
        return std::nullopt;
    return a.p0 + (u - a.u0) * (a.p1 - a.p0) / (a.u1 - a.u0);
}

} // namespace

std::optional<PlotMapping::Axis> PlotMapping::axisFromValues(double p0, double v0, double p1,
                                                             double v1, bool log) {
    if (!std::isfinite(p0) || !std::isfinite(p1) || !std::isfinite(v0) || !std::isfinite(v1) ||
        p0 == p1)
        return std::nullopt;
    if (log && (!(v0 > 0) || !(v1 > 0)))
        return std::nullopt;
    Axis a;
    a.p0 = p0;
    a.p1 = p1;
    a.u0 = log ? std::log10(v0) : v0;
    a.u1 = log ? std::log10(v1) : v1;
    a.log = log;
    return a;
}

PlotValue PlotMapping::value(QPointF picture) const {
    return {axisValue(m_x, picture.x()), axisValue(m_y, picture.y())};
}

std::optional<QPointF> PlotMapping::picture(PlotValue value) const {
    const auto px = axisPosition(m_x, value.x);
    const auto py = axisPosition(m_y, value.y);
    if (!px || !py)
        return std::nullopt;
    return QPointF(*px, *py);
}

} // namespace qm
