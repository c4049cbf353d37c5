#include "extraction/curve_sampling.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Neighbouring points of a traced line lie about a pixel apart; farther ones span a gap.
constexpr double kNear = 2.0;
constexpr double kSmooth = 0.005; // how closely points follow a parabola to bend the direction
constexpr double kReach = 6;      // how far along the line its direction is taken
constexpr double kFill = 0.5;     // spacing of the filled-in points
constexpr double kMaxPoints = 10'000'000; // more is a step far too small, not a request

double length(QPointF p) {
    return std::hypot(p.x(), p.y());
}

QPointF unit(QPointF p) {
    const double l = length(p);
    return l > 0 ? p / l : QPointF();
}

// The line's direction at point i, from its neighbours within a few pixels on the sides where
// the line was seen (not across a bridged gap): chords to farther points weigh more.
QPointF tangent(const std::vector<QPointF> &p, size_t i, bool closed) {
    const long n = long(p.size());
    auto at = [&](long k) -> std::optional<QPointF> {
        if (closed)
            return p[size_t((k % n + n) % n)];
        if (k < 0 || k >= n)
            return std::nullopt;
        return p[size_t(k)];
    };
    std::vector<QPointF> near;
    QPointF sum;
    for (const int side : {-1, 1}) {
        QPointF previous = p[i];
        for (long k = 1; k <= 6; ++k) {
            const auto q = at(long(i) + side * k);
            if (!q || length(*q - previous) > kNear || length(*q - p[i]) > kReach)
                break;
            sum += (*q - p[i]) * side;
            near.push_back(*q - p[i]);
            previous = *q;
        }
    }
    const QPointF rough = unit(sum);
    // A chord to one side leans with the line's bend: a parabola through the point, fitted
    // across the rough direction, gives the direction at the point itself.
    const QPointF across(-rough.y(), rough.x());
    double suu = 0, suuu = 0, suuuu = 0, suv = 0, suuv = 0;
    for (const QPointF &q : near) {
        const double u = QPointF::dotProduct(q, rough), v = QPointF::dotProduct(q, across);
        suu += u * u;
        suuu += u * u * u;
        suuuu += u * u * u * u;
        suv += u * v;
        suuv += u * u * v;
    }
    const double det = suu * suuuu - suuu * suuu;
    if (near.size() < 3 || std::abs(det) < 1e-9)
        return rough;
    const double slope = (suv * suuuu - suuv * suuu) / det;
    const double bend = (suu * suuv - suuu * suv) / det;
    // Only where the points lie on that parabola: on noisy points (compression) it would
    // follow the noise.
    double misfit = 0;
    for (const QPointF &q : near) {
        const double u = QPointF::dotProduct(q, rough), v = QPointF::dotProduct(q, across);
        misfit += (v - slope * u - bend * u * u) * (v - slope * u - bend * u * u);
    }
    if (std::sqrt(misfit / double(near.size())) > kSmooth)
        return rough;
    return unit(rough + slope * across);
}

double axisCoordinate(const PlotMapping::Axis &a, double p) {
    const double span = a.p1 - a.p0;
    return span != 0 ? a.u0 + (a.u1 - a.u0) * (p - a.p0) / span : a.u0;
}

} // namespace

void CurveSampling::orientAlongX(TracedCurve &curve, const PlotMapping &mapping) {
    if (curve.closed || curve.points.size() < 2)
        return;
    const double first = axisCoordinate(mapping.xAxis(), curve.points.front().x());
    const double last = axisCoordinate(mapping.xAxis(), curve.points.back().x());
    if (first > last)
        std::reverse(curve.points.begin(), curve.points.end());
}

std::vector<QPointF> CurveSampling::centreLine(const TracedCurve &curve) {
    const std::vector<QPointF> &p = curve.points;
    std::vector<QPointF> out;
    if (p.empty())
        return out;
    const size_t n = p.size();
    const size_t segments = curve.closed ? n : n - 1;
    out.push_back(p[0]);
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = p[i], b = p[(i + 1) % n];
        const double l = length(b - a);
        if (l > kNear) {
            // Cubic Hermite between the ends with the directions the line has there.
            const QPointF ta = tangent(p, i, curve.closed) * l;
            const QPointF tb = tangent(p, (i + 1) % n, curve.closed) * l;
            const int pieces = int(std::ceil(l / kFill));
            for (int k = 1; k < pieces; ++k) {
                const double s = double(k) / pieces, s2 = s * s, s3 = s2 * s;
                out.push_back((2 * s3 - 3 * s2 + 1) * a + (s3 - 2 * s2 + s) * ta +
                              (-2 * s3 + 3 * s2) * b + (s3 - s2) * tb);
            }
        }
        out.push_back(b);
    }
    return out;
}

std::vector<CurvePoint> CurveSampling::every(const TracedCurve &curve, const PlotMapping &mapping,
                                             double every) {
    std::vector<CurvePoint> out;
    const std::vector<QPointF> line = centreLine(curve);
    if (line.empty() || !(every > 0))
        return out;
    double total = 0;
    for (size_t i = 1; i < line.size(); ++i)
        total += length(line[i] - line[i - 1]);
    // A loop's closing stretch ends where it began: that point is given once.
    const double end = curve.closed ? total - 1e-9 : total + 1e-9;
    if (total / every > kMaxPoints)
        return out;
    out.push_back({line[0], mapping.value(line[0])});
    double want = every, done = 0;
    for (size_t i = 1; i < line.size() && want <= end; ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const double l = length(b - a);
        while (l > 0 && want <= done + l && want <= end) {
            const QPointF q = a + (b - a) * ((want - done) / l);
            out.push_back({q, mapping.value(q)});
            want += every;
        }
        done += l;
    }
    return out;
}

std::vector<CurvePoint> CurveSampling::atStep(const TracedCurve &curve, const PlotMapping &mapping,
                                              double step) {
    std::vector<CurvePoint> out;
    const std::vector<QPointF> line = centreLine(curve);
    if (line.empty() || !(step > 0) || !std::isfinite(step))
        return out;
    const PlotMapping::Axis &x = mapping.xAxis();
    // Multiples counted from the axis' start, as whole numbers of steps, so every curve sampled
    // with this step lands on the same X values.
    auto index = [&](double u) { return (u - x.u0) / step; };
    auto valueAt = [&](double k) {
        const double u = x.u0 + k * step;
        return x.log ? std::pow(10.0, u) : u;
    };
    auto add = [&](QPointF a, QPointF b, double ka, double kb, double k) {
        const double f = kb != ka ? (k - ka) / (kb - ka) : 0.0;
        const QPointF q = a + (b - a) * f;
        out.push_back({q, {valueAt(k), mapping.value(q).y}});
    };
    double lo = index(axisCoordinate(x, line[0].x())), hi = lo;
    for (const QPointF &p : line) {
        const double k = index(axisCoordinate(x, p.x()));
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > kMaxPoints)
        return out;
    double ka = index(axisCoordinate(x, line[0].x()));
    if (ka == std::floor(ka))
        add(line[0], line[0], ka, ka, ka);
    for (size_t i = 1; i < line.size(); ++i) {
        const double kb = index(axisCoordinate(x, line[i].x()));
        // Each multiple once: those in (ka, kb] going up, in [kb, ka) going down.
        if (kb > ka) {
            for (double k = std::floor(ka) + 1; k <= kb; ++k)
                add(line[i - 1], line[i], ka, kb, k);
        } else if (kb < ka) {
            for (double k = std::ceil(ka) - 1; k >= kb; --k)
                add(line[i - 1], line[i], ka, kb, k);
        }
        ka = kb;
    }
    return out;
}

} // namespace qm
