/*
 * Follows a line of one colour through a picture, starting from a click. trace() reads the
 * background and the line's colour around the click, turns the background noise into a cover
 * floor, finds a start point and a direction, and then follows the line forward and, unless that
 * pass closed a loop, backward, joining the two passes into one curve. Each step of follow()
 * predicts where the line crosses the next pixel column or row, cuts across it with CrossSection,
 * checks the cut's mass against the recent masses, and bridges breaks up to a set length. The
 * visited cells (m_visited, m_count) last across both passes, and a pass stops after running along
 * ground already covered for kRetraced points in a row. m_masses and m_width are reset between the
 * passes.
 */
#include "extraction/curve_tracer.h"

#include "extraction/cross_section.h"
#include "extraction/local_fit.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

constexpr int kRing = 16;               // the background is taken this far around the click
constexpr int kPick = 4;                // the line is looked for this far from the click
// The sampling axis flips only when the other component is 1.4 times larger, so a line near 45°
// does not switch between columns and rows at every step.
constexpr double kSwitch = 1.4;         // hysteresis between sampling columns and rows
constexpr double kThroughCrossing = 40; // longest stretch followed through other lines
constexpr int kRetraced = 8;            // points on known ground that end a trace
// Bounds on the ratio of a clean cut's width to the median of the recent ones; 1.33 is about 1 /
// 0.75.
constexpr double kMassLow = 0.75, kMassHigh = 1.33; // a clean cut's mass against the usual
// The number of masses needed before baseline() uses them instead of m_width.
constexpr size_t kKnownMasses = 3;

double length(QPointF p) {
    return std::hypot(p.x(), p.y());
}

QPointF unit(QPointF p) {
    const double l = length(p);
    // A zero vector gives (1, 0), so a heading built from it always has length 1.
    return l > 0 ? p / l : QPointF(1, 0);
}

double distance(QRgb a, QRgb b) {
    return std::hypot(double(qRed(a) - qRed(b)), double(qGreen(a) - qGreen(b)),
                      double(qBlue(a) - qBlue(b)));
}

// The upper median for an even count. The caller must pass a vector that is not empty; coloursAt
// passes at least 16 values.
int median(std::vector<int> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The next pixel centre line beyond `c` going the way of `sign`.
double nextLine(double c, int sign) {
    // Pixel centres lie at n + 0.5, and the result lies strictly beyond c. Going up, 3.2 and 3.5
    // give 3.5 and 4.5; going down, 3.2 and 3.5 both give 2.5.
    return sign > 0 ? std::floor(c + 0.5) + 0.5 : std::ceil(c - 0.5) - 0.5;
}

struct Colours {
    QRgb background;
    QRgb line;
    double noise; // RGB distance most background pixels keep from the background
};

// The background around the click (the median of a square ring) and the colour of the line
// nearest it: the given one, or the strongest blend near the click taken to its full strength.
std::optional<Colours> coloursAt(TileReader &reader, QPoint c, const QRect &box,
                                 std::optional<QRgb> given) {
    std::vector<int> r, g, b;
    std::vector<QRgb> ring;
    for (int dy = -kRing; dy <= kRing; ++dy)
        for (int dx = -kRing; dx <= kRing; ++dx) {
            // The ring is the square shell of Chebyshev distance 14 to 16. Pixels outside the box
            // are skipped, so near an edge the ring is partial, and fewer than 16 pixels give no
            // result.
            if (std::max(std::abs(dx), std::abs(dy)) < kRing - 2 ||
                !box.contains(c.x() + dx, c.y() + dy))
                continue;
            const QRgb p = reader.pixel(c.x() + dx, c.y() + dy);
            ring.push_back(p);
            r.push_back(qRed(p));
            g.push_back(qGreen(p));
            b.push_back(qBlue(p));
        }
    if (ring.size() < 16)
        return std::nullopt;
    Colours k;
    k.background = qRgb(median(r), median(g), median(b));
    std::vector<double> off;
    for (QRgb p : ring)
        off.push_back(distance(p, k.background));
    // Noise is the 75th percentile of the ring pixels' distance from the background.
    std::nth_element(off.begin(), off.begin() + off.size() * 3 / 4, off.end());
    k.noise = off[off.size() * 3 / 4];
    if (given) {
        k.line = *given;
        // A given colour that equals the background cannot be told apart from it, so there is no
        // result.
        return distance(k.line, k.background) > 0 ? std::optional(k) : std::nullopt;
    }
    QRgb strongest = k.background;
    double most = 0;
    // The 8-pixel square is searched only when nothing strong enough was found within 4. The
    // threshold is max(24, 4 · noise + 8): noise 2 gives 24, noise 6 gives 32.
    for (int radius : {kPick, 2 * kPick}) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (box.contains(c.x() + dx, c.y() + dy)) {
                    const QRgb p = reader.pixel(c.x() + dx, c.y() + dy);
                    const double d = distance(p, k.background);
                    if (d > most) {
                        most = d;
                        strongest = p;
                    }
                }
        if (most >= std::max(24.0, 4 * k.noise + 8))
            break;
    }
    if (most < std::max(24.0, 4 * k.noise + 8))
        return std::nullopt;
    // The hue of the line from every clear pixel near the click that blends towards it, and its
    // strength from the strongest of them: a thin line may cover no pixel whole at the click.
    const double sd[3] = {double(qRed(strongest) - qRed(k.background)),
                          double(qGreen(strongest) - qGreen(k.background)),
                          double(qBlue(strongest) - qBlue(k.background))};
    double sum[3] = {0, 0, 0};
    std::vector<QRgb> blends;
    for (int dy = -2 * kPick; dy <= 2 * kPick; ++dy)
        for (int dx = -2 * kPick; dx <= 2 * kPick; ++dx) {
            if (!box.contains(c.x() + dx, c.y() + dy))
                continue;
            const QRgb p = reader.pixel(c.x() + dx, c.y() + dy);
            const double d[3] = {double(qRed(p) - qRed(k.background)),
                                 double(qGreen(p) - qGreen(k.background)),
                                 double(qBlue(p) - qBlue(k.background))};
            const double len = std::hypot(d[0], d[1], d[2]);
            const double cosine =
                len > 0 ? (d[0] * sd[0] + d[1] * sd[1] + d[2] * sd[2]) / (len * most) : 0;
            // A blend must reach 40 % of the strongest pixel's distance and point within about 14°
            // of it (cosine ≥ 0.97). The strongest pixel passes this test itself, so sum is not
            // zero.
            if (len >= 0.4 * most && cosine >= 0.97) {
                for (int i = 0; i < 3; ++i)
                    sum[i] += d[i];
                blends.push_back(p);
            }
        }
    const double norm = std::hypot(sum[0], sum[1], sum[2]);
    // Strength is the largest projection of a blend onto the summed direction. Example: white
    // background, blends (55,55,255) and (155,155,255). Then sum = (-300,-300,0), norm ≈ 424.3 and
    // strength ≈ 282.8, so the line's colour is 255 − 282.8 · 300 / 424.3 ≈ 55 in red and green.
    double strength = 0;
    for (QRgb p : blends)
        strength = std::max(strength, ((qRed(p) - qRed(k.background)) * sum[0] +
                                       (qGreen(p) - qGreen(k.background)) * sum[1] +
                                       (qBlue(p) - qBlue(k.background)) * sum[2]) /
                                          norm);
    auto channel = [&](int bg, double d) {
        return std::clamp(int(std::lround(bg + strength * d / norm)), 0, 255);
    };
    k.line = qRgb(channel(qRed(k.background), sum[0]), channel(qGreen(k.background), sum[1]),
                  channel(qBlue(k.background), sum[2]));
    return k;
}

} // namespace

CurveTracer::CurveTracer(TileReader &reader, LineColour colour, QRect box, double floor, double gap)
    : m_reader(reader), m_colour(colour), m_box(box), m_floor(floor), m_gap(gap) {}

CrossSection::Result CurveTracer::cut(bool rows, int line, double expected, int radius,
                                      double reach) {
    // The cut has 2 · radius + 1 pixels, and the one holding the expected place sits in the
    // middle. Example: expected 10.3 and radius 3 give pixels 7 to 13, covering [7, 14).
    const int first = int(std::floor(expected)) - radius;
    std::vector<CrossSection::Pixel> pixels(size_t(2 * radius + 1));
    for (int i = 0; i <= 2 * radius; ++i) {
        const int x = rows ? first + i : line, y = rows ? line : first + i;
        // Skipped pixels keep the default Pixel: cover 0, strength 0, matches true, which is
        // background of the line's colour space.
        if (!m_box.contains(x, y))
            continue; // outside the box: background
        const LineColour::Reading r = m_colour.read(m_reader.pixel(x, y));
        pixels[size_t(i)] = {r.cover, r.strength, r.matches};
    }
    return CrossSection::measure(pixels, first, expected, reach, m_floor);
}

double CurveTracer::baseline() const {
    // Until three masses are known, the carried width is used. After that, the median of the last
    // masses, at most 9 of them.
    if (m_masses.size() < kKnownMasses)
        return m_width;
    std::vector<double> m(m_masses.end() - std::min<ptrdiff_t>(9, ptrdiff_t(m_masses.size())),
                          m_masses.end());
    std::nth_element(m.begin(), m.begin() + m.size() / 2, m.end());
    return m[m.size() / 2];
}

namespace {
std::uint64_t cellKey(QPointF p, int bin) {
    // The key is built from 2-pixel cells: each cell coordinate keeps its low 24 bits, cx goes to
    // bits 32–55, cy to bits 8–31, and the bin (0–5) to the low byte.
    const auto cx = std::uint64_t(std::uint32_t(int(std::floor(p.x() / 2))) & 0xffffff);
    const auto cy = std::uint64_t(std::uint32_t(int(std::floor(p.y() / 2))) & 0xffffff);
    return (cx << 32) | (cy << 8) | std::uint64_t(bin);
}
// Orientation without its sense, in six bins of 30°.
int orientationBin(QPointF direction) {
    double a = std::atan2(direction.y(), direction.x());
    if (a < 0)
        a += M_PI;
    // After folding, a lies in [0, π]. A direction exactly along −x gives π, which would be bin 6,
    // and is clamped to 5.
    return std::min(5, int(a / (M_PI / 6)));
}
} // namespace

bool CurveTracer::revisits(QPointF p, QPointF direction) const {
    const int bin = orientationBin(direction);
    // Checks the point's own bin and the bins on either side of it (+5 is −1 modulo 6). Only
    // entries more than 6 remembers old count, so the cells the trace has just laid down behind it
    // do not.
    for (int d : {5, 0, 1}) {
        const auto found = m_visited.find(cellKey(p, (bin + d) % 6));
        if (found != m_visited.end() && found->second < m_count - 6)
            return true;
    }
    return false;
}

void CurveTracer::remember(QPointF p, QPointF direction) {
    // Overwrites the cell's entry with the latest count.
    m_visited[cellKey(p, orientationBin(direction))] = m_count++;
}

std::optional<CurveTracer::Start> CurveTracer::start(QPoint click) {
    // The line's pixel nearest the click, then its direction from the pixels around it.
    std::optional<QPoint> seed;
    double bestCover = 0;
    // The seed is the matching pixel with the highest cover, looked for within 4 pixels and then
    // within 8; it needs a cover of at least kCore.
    for (int radius : {kPick, 2 * kPick}) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p(click.x() + dx, click.y() + dy);
                if (!m_box.contains(p))
                    continue;
                const LineColour::Reading r = m_colour.read(m_reader.pixel(p.x(), p.y()));
                if (r.matches && r.cover > bestCover) {
                    bestCover = r.cover;
                    seed = p;
                }
            }
        if (bestCover >= CrossSection::kCore)
            break;
    }
    if (!seed || bestCover < CrossSection::kCore)
        return std::nullopt;
    // Cover-weighted second moments of the core pixels in a disc of radius 7 around the seed. The
    // seed itself is one of them, so sw > 0. The principal axis of these moments is the line's
    // direction.
    double sw = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx) {
            const QPoint p(seed->x() + dx, seed->y() + dy);
            if (dx * dx + dy * dy > 49 || !m_box.contains(p))
                continue;
            const LineColour::Reading r = m_colour.read(m_reader.pixel(p.x(), p.y()));
            if (!r.matches || r.cover < CrossSection::kCore)
                continue;
            sw += r.cover;
            sx += r.cover * dx;
            sy += r.cover * dy;
            sxx += r.cover * dx * dx;
            syy += r.cover * dy * dy;
            sxy += r.cover * dx * dy;
        }
    const double mx = sx / sw, my = sy / sw;
    const double cxx = sxx / sw - mx * mx, cyy = syy / sw - my * my, cxy = sxy / sw - mx * my;
    const double angle = 0.5 * std::atan2(2 * cxy, cxx - cyy);
    QPointF direction(std::cos(angle), std::sin(angle));
    // Fixes the sense so the direction never points towards −x, and a vertical line points up
    // (negative y).
    if (direction.x() < -1e-9 || (std::abs(direction.x()) <= 1e-9 && direction.y() > 0))
        direction = -direction;

    // A steep line is cut along pixel rows. In that case slope is dx per dy.
    const bool rows = std::abs(direction.y()) > std::abs(direction.x());
    const double slope = rows ? direction.x() / direction.y() : direction.y() / direction.x();
    // Tries the seed's own row or column first, then the neighbours out to 3 on alternating sides,
    // shifting the expected place along the slope. Only a clean cut is accepted.
    for (int k : {0, 1, -1, 2, -2, 3, -3}) {
        const int line = (rows ? seed->y() : seed->x()) + k;
        const double expected = (rows ? seed->x() : seed->y()) + 0.5 + k * slope;
        const CrossSection::Result c = cut(rows, line, expected, 10, 2);
        if (c.kind != CrossSection::Kind::Clean)
            continue;
        const QPointF point = rows ? QPointF(c.centre, line + 0.5) : QPointF(line + 0.5, c.centre);
        // A cut slanted to the line crosses it over sqrt(1 + slope²) times its width. With slope
        // 1, a mass of 2.83 gives a width of 2.0.
        return Start{point, direction, c.mass / std::sqrt(1 + slope * slope)};
    }
    return std::nullopt;
}

std::vector<QPointF> CurveTracer::follow(QPointF from, QPointF direction, bool mayClose) {
    std::vector<QPointF> points{from};
    // Kept in step with points at every push, pop and resize.
    std::vector<char> shown{1}; // 0: a point that only guides the following
    int hidden = 0;
    QPointF pos = from, t = direction;
    bool rows = std::abs(t.y()) > std::abs(t.x());
    double bridged = 0, empty = 0; // along the break; of it, where nothing of the line shows
    bool broken = false;
    int retraced = 0;
    double travelled = 0;
    // A bound on the number of steps: a 100 × 100 box allows 16 · 200 + 1000 = 4200.
    const long limit = 16L * (m_box.width() + m_box.height()) + 1000;
    const QRectF area(m_box);
    for (long step = 0; step < limit; ++step) {
        const bool wasRows = rows;
        // Going from columns to rows needs a line steeper than about 54.5° (atan 1.4); going back
        // needs one flatter than about 35.5°.
        if (!rows && std::abs(t.y()) > kSwitch * std::abs(t.x()))
            rows = true;
        else if (rows && std::abs(t.x()) > kSwitch * std::abs(t.y()))
            rows = false;
        if (rows != wasRows) {
            // Cuts the other way hold another share of a thin line (drawn one pixel pair per
            // step of its own major axis): their masses start afresh.
            m_masses.clear();
        }
        const double major = rows ? pos.y() : pos.x();
        const double tMajor = rows ? t.y() : t.x(), tMinor = rows ? t.x() : t.y();
        const int sign = tMajor >= 0 ? 1 : -1;
        const double next = nextLine(major, sign);
        // Across a break the line is foreseen from a longer stretch before it.
        const LocalFit fit(points, rows, broken ? 24 : 12, broken ? 20 : 10);
        double expected, slope;
        // Without a valid fit, the prediction is a straight line along the current heading.
        if (fit.valid()) {
            expected = fit.at(next);
            slope = fit.slope(next);
        } else {
            slope = tMinor / tMajor;
            expected = (rows ? pos.x() : pos.y()) + (next - major) * slope;
        }
        const QPointF predicted = rows ? QPointF(expected, next) : QPointF(next, expected);
        // The trace ends where the predicted point leaves the box.
        if (!area.contains(predicted))
            break;
        const QPointF heading =
            unit(rows ? QPointF(slope * sign, sign) : QPointF(sign, slope * sign));
        const double stretch = std::sqrt(1 + slope * slope);
        // Half the expected slanted width plus 3, growing by one pixel for every 4 pixels bridged.
        // Example: baseline 2 and slope 0 give 4, so 9 pixels; after 8 pixels bridged, 6. The
        // reach likewise grows by 0.3 for each pixel bridged.
        const int radius = int(std::ceil(baseline() * stretch / 2)) + 3 + int(bridged / 4);
        const CrossSection::Result c =
            cut(rows, int(std::floor(next)), expected, radius, 1.0 + 0.3 * bridged);
        bool clean = c.kind == CrossSection::Kind::Clean;
        const double mass = c.mass / stretch;
        if (clean) {
            // Against the last cuts of this kind; after a change of kind, loosely against the
            // line's usual mass.
            const bool known = m_masses.size() >= kKnownMasses;
            const double usual = baseline();
            // Without enough masses yet, the looser bounds 0.6 to 1.6 are used against m_width.
            clean = known ? mass >= kMassLow * usual && mass <= kMassHigh * usual
                          : mass >= 0.6 * usual && mass <= 1.6 * usual;
        }
        if (!clean) {
            // The last clean cuts before a break lie at a dash's end or a crossing's edge, where
            // a flat end cuts them askew: more of them for a wide line running aslant.
            const int trim = 1 + int(baseline() * std::abs(slope) / 2);
            for (int k = 0; !broken && k < trim && points.size() > 1; ++k) {
                points.pop_back();
                shown.pop_back();
                if (!m_masses.empty())
                    m_masses.pop_back();
            }
            // As many clean points after the break are then kept only as guides for the fit.
            hidden = trim;
            broken = true;
            const double along = length(predicted - pos);
            bridged += along;
            // A gap is where nothing of the line shows, not even the faint ends of the dashes
            // around it.
            if (c.kind == CrossSection::Kind::Empty && c.peak < CrossSection::kTail)
                empty += along;
            else
                empty = 0;
            // With gap 8, 10 pixels showing nothing end the trace, and a crossing may be followed
            // for at most max(8, 40) + 2 = 42 pixels.
            if (empty > m_gap + 1 || bridged > std::max(m_gap, kThroughCrossing) + 2)
                break;
            // Across a break, the position moves to the prediction and no point is added.
            pos = predicted;
            t = heading;
            continue;
        }
        const QPointF q = rows ? QPointF(c.centre, next) : QPointF(next, c.centre);
        travelled += length(q - pos);
        // Only a pass allowed to close ends here: after more than 20 pixels, back within 1.5
        // pixels of m_start.
        if (mayClose && travelled > 20 && length(q - m_start) < 1.5) {
            m_closed = true;
            break;
        }
        pos = q;
        t = heading;
        bridged = 0;
        empty = 0;
        broken = false;
        if (hidden > 0) {
            // Likewise the first ones after it; they still show where the line goes on.
            --hidden;
            // Guide points feed the fit, but they are not remembered, add no mass, and are left
            // out of the result.
            points.push_back(q);
            shown.push_back(0);
            continue;
        }
        if (revisits(q, heading)) {
            if (++retraced >= kRetraced) {
                // The current point is not stored, so removing the retraced − 1 points before it
                // ends the curve where it first ran onto ground already covered.
                points.resize(points.size() - size_t(retraced - 1));
                shown.resize(points.size());
                break;
            }
        } else {
            retraced = 0;
        }
        remember(q, heading);
        points.push_back(q);
        shown.push_back(1);
        m_masses.push_back(mass);
        if (m_masses.size() >= kKnownMasses)
            m_width = baseline();
    }
    std::vector<QPointF> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (shown[i])
            out.push_back(points[i]);
    return out;
}

std::optional<TracedCurve> CurveTracer::trace(const FullResolutionSource &source, QPointF at,
                                              const CurveSettings &settings) {
    TileReader reader(source);
    const QRect whole(QPoint(0, 0), source.size());
    // An empty box means the whole picture; any other box is clipped to the picture.
    const QRect box = settings.box.isEmpty() ? whole : settings.box.intersected(whole);
    const QPoint click(int(std::floor(at.x())), int(std::floor(at.y())));
    if (box.isEmpty() || !box.contains(click))
        return std::nullopt;
    const std::optional<Colours> colours = coloursAt(reader, click, box, settings.colour);
    if (!colours)
        return std::nullopt;
    const LineColour colour(colours->background, colours->line, settings.tolerance);
    const double floor =
        std::max(1.5, 2.5 * colours->noise) / distance(colours->line, colours->background);
    CurveTracer tracer(reader, colour, box, floor, settings.gap);
    const std::optional<Start> s = tracer.start(click);
    if (!s)
        return std::nullopt;
    // Set before the forward pass, which may close the loop on it.
    tracer.m_start = s->point;
    tracer.m_width = s->mass;
    tracer.remember(s->point, s->direction);
    std::vector<QPointF> forward = tracer.follow(s->point, s->direction, true);
    // The backward pass starts again from the start's width, not from the widths the forward pass
    // measured.
    tracer.m_masses.clear();
    tracer.m_width = s->mass;
    TracedCurve curve;
    if (tracer.m_closed) {
        curve.points = std::move(forward);
        curve.closed = true;
    } else {
        std::vector<QPointF> backward = tracer.follow(s->point, -s->direction, false);
        curve.points.assign(backward.rbegin(), backward.rend());
        // The backward pass comes first, reversed. The forward pass's first point is the shared
        // start and is skipped. The curve is then turned so it runs towards larger x.
        curve.points.insert(curve.points.end(), forward.begin() + 1, forward.end());
        if (curve.points.front().x() > curve.points.back().x())
            std::reverse(curve.points.begin(), curve.points.end());
    }
    // A curve needs at least three points; fewer give no result.
    if (curve.points.size() < 3)
        return std::nullopt;
    curve.colour = colours->line;
    curve.background = colours->background;
    // The median of the backward pass's last masses, or the carried width when it measured fewer
    // than three.
    curve.width = tracer.baseline();
    return curve;
}

} // namespace qm
