/*
 * Builds the plot's mapping from the window's markers, axis texts and picture placement, and maps
 * picture positions to value pairs and back. fromWindow fills two Axis records in picture pixels
 * and also keeps the twips arithmetic of the readout, which valueAtTwips uses. A mapping built
 * only from two Axis records goes through the picture pixels instead. Log axes hold exponents and
 * raise 10 to them on output.
 */
#include "calibration/plot_mapping.h"

#include "common/numbers.h"

#include <cmath>

namespace qm {
namespace {

double axisValue(const PlotMapping::Axis &a, double p) {
    // A zero span shows the start value everywhere, as the readout does.
    const double span = a.p1 - a.p0;
    // For example, with p0 10, u0 0, p1 110 and u1 5, a position of 60 gives u 2.5. On a log axis
    // that becomes 10 to the power 2.5.
    const double k = span != 0 ? (a.u1 - a.u0) / span : 0.0;
    const double u = a.u0 + k * (p - a.p0);
    return a.log ? std::pow(10.0, u) : u;
}

std::optional<double> axisPosition(const PlotMapping::Axis &a, double v) {
    // The negated test also rejects NaN, which no logarithm can take.
    if (a.log && !(v > 0))
        return std::nullopt;
    const double u = a.log ? std::log10(v) : v;
    // A flat axis maps every position to one value, so it has no inverse.
    if (a.u1 == a.u0 || a.p1 == a.p0)
        return std::nullopt;
    return a.p0 + (u - a.u0) * (a.p1 - a.p0) / (a.u1 - a.u0);
}

} // namespace

PlotMapping PlotMapping::fromWindow(const WindowCalibration &window) {
    const double startX = readLeadingNumber(window.axes.startX);
    const double endeX = readLeadingNumber(window.axes.endeX);
    const double startY = readLeadingNumber(window.axes.startY);
    const double endeY = readLeadingNumber(window.axes.endeY);
    const AxisPositions p = axisPositions(window.markers);

    PlotMapping m;
    Twips t;
    t.pictureLeft = window.picture.left;
    t.pictureTop = window.picture.top;
    t.originX = p.originX;
    t.originY = p.originY;
    t.startX = startX;
    t.startY = startY;
    // A zero divisor makes the axis show its start value everywhere.
    const double dx = p.tickX - p.originX;
    // Y runs down in twips, so the difference is taken origin minus tick, and the value grows
    // upward.
    const double dy = p.originY - p.tickY;
    t.kx = dx != 0 ? (endeX - startX) / dx : 0.0;
    t.ky = dy != 0 ? (endeY - startY) / dy : 0.0;
    m.m_twips = t;

    TwipsRect drawn = window.drawn;
    // An empty drawn area means the picture fills all of imgBild from its corner.
    if (!(drawn.width > 0 && drawn.height > 0))
        drawn = {0, 0, window.picture.width, window.picture.height};
    m.m_placement = PicturePlacement(drawn, window.pixels);

    // The axes in picture pixels: the origin and the ticks where the readout puts them.
    const QPointF corner(double(t.pictureLeft), double(t.pictureTop));
    // The markers are in main-frame twips while the placement works relative to imgBild, so the
    // corner is subtracted first.
    const QPointF origin = m.picturePosition(QPointF(p.originX, p.originY) - corner);
    const QPointF tick = m.picturePosition(QPointF(p.tickX, p.tickY) - corner);
    m.m_x = {origin.x(), startX, tick.x(), endeX, window.logX};
    m.m_y = {origin.y(), startY, tick.y(), endeY, window.logY};
    return m;
}

std::optional<PlotMapping::Axis> PlotMapping::axisFromValues(double p0, double v0, double p1,
                                                             double v1, bool log) {
    // Rejects non-finite input and coinciding coordinates, which would give a zero divisor in
    // axisPosition.
    if (!std::isfinite(p0) || !std::isfinite(p1) || !std::isfinite(v0) || !std::isfinite(v1) ||
        p0 == p1)
        return std::nullopt;
    if (log && (!(v0 > 0) || !(v1 > 0)))
        return std::nullopt;
    Axis a;
    a.p0 = p0;
    a.p1 = p1;
    // A log axis stores exponents. For example, values 1 and 1000 become 0 and 3.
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

PlotValue PlotMapping::valueAtTwips(float X, float Y) const {
    if (!m_twips)
        return value(picturePosition(QPointF(X, Y)));
    const Twips &t = *m_twips;
    // Single precision, as the pointer position and imgBild's corner are held.
    const float px = X + t.pictureLeft;
    const float py = Y + t.pictureTop;
    const double vx = t.startX + t.kx * (px - t.originX);
    // The Y difference is origin minus pointer, matching ky's orientation.
    const double vy = t.startY + t.ky * (t.originY - py);
    return {m_x.log ? std::pow(10.0, vx) : vx, m_y.log ? std::pow(10.0, vy) : vy};
}

} // namespace qm
