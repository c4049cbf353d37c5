/*
 * Fits a least-squares parabola, minor over major, to the tail of a point list, walking back from
 * the last point until `count` points are taken or the path walked exceeds `span`. Both
 * coordinates are measured from the last point, and at() adds the last point's minor back. Five or
 * more points spread over at least three major pixels give a parabola with a limited bend; two
 * over one pixel give a straight line; otherwise the fit stays invalid, at() returns the last
 * point's minor and slope() returns zero.
 */
#include "extraction/local_fit.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {
// A bend sharper than this is noise of a short fit, not the line.
constexpr double kMaxBend = 0.05;
} // namespace

LocalFit::LocalFit(const std::vector<QPointF> &points, bool rows, int count, double span) {
    if (points.empty())
        return;
    auto major = [rows](QPointF p) { return rows ? p.y() : p.x(); };
    auto minor = [rows](QPointF p) { return rows ? p.x() : p.y(); };
    const QPointF last = points.back();
    m_origin = major(last);
    m_base = minor(last);
    // Sums for the normal equations of minor = a + b u + c u², u relative to the last point.
    double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
    double lo = 0, hi = 0;
    int used = 0;
    double walked = 0;
    QPointF previous = last;
    for (auto it = points.rbegin(); it != points.rend() && used < count; ++it) {
        // The span counts path length along the points, not straight distance; the last point adds
        // zero, so it is taken first.
        walked += std::hypot(it->x() - previous.x(), it->y() - previous.y());
        previous = *it;
        if (walked > span)
            break;
        const double u = major(*it) - m_origin;
        const double v = minor(*it) - minor(last);
        double p = 1;
        for (int k = 0; k < 5; ++k, p *= u)
            s[k] += p;
        t[0] += v;
        t[1] += v * u;
        t[2] += v * u * u;
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        ++used;
    }
    const double reach = hi - lo;
    // Points bunched within three major pixels, as in a steep run, cannot pin down a bend.
    if (used >= 5 && reach >= 3) {
        // Cramer's rule on the 3 × 3 system.
        const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
        auto det3 = [](const double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                   a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        const double d = det3(m);
        if (std::abs(d) > 1e-9) {
            double coef[3];
            for (int k = 0; k < 3; ++k) {
                double r[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        r[i][j] = j == k ? t[i] : m[i][j];
                coef[k] = det3(r) / d;
            }
            m_a = coef[0];
            m_b = coef[1];
            // Curvature 2c / (1 + b²)^1.5 at the last point.
            const double limit = kMaxBend / 2 * std::pow(1 + coef[1] * coef[1], 1.5);
            m_c = std::clamp(coef[2], -limit, limit);
            m_valid = true;
            return;
        }
    }
    // Reached when the parabola is not allowed or its system is singular: the two-term normal
    // equations give a straight line.
    if (used >= 2 && reach >= 1) {
        const double d = s[0] * s[2] - s[1] * s[1];
        if (std::abs(d) > 1e-12) {
            m_a = (t[0] * s[2] - t[1] * s[1]) / d;
            m_b = (s[0] * t[1] - s[1] * t[0]) / d;
            m_c = 0;
            m_valid = true;
        }
    }
}

double LocalFit::at(double major) const {
    const double u = major - m_origin;
    // m_a is the fitted offset at the last point, so at(origin) can differ slightly from that
    // point's own minor.
    return m_base + m_a + m_b * u + m_c * u * u;
}

double LocalFit::slope(double major) const {
    return m_b + 2 * m_c * (major - m_origin);
}

} // namespace qm
