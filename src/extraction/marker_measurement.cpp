#include "extraction/marker_measurement.h"

#include "extraction/marker_candidates.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <type_traits>

namespace qm {
namespace {

double distance2(QPointF a, QPointF b) {
    return QPointF::dotProduct(a - b, a - b);
}

// The sample's coverage pattern placed with its centre at a position of a map: its value at
// each map pixel, interpolated once for the placement's fraction of a pixel.
class PlacedPattern {
public:
    PlacedPattern() = default;
    PlacedPattern(const FoundMarker &sample, QPointF centre) { place(sample, centre); }
    // Places the pattern anew, in the memory it already has.
    void place(const FoundMarker &sample, QPointF centre) {
        const int side = 2 * sample.patchRadius + 1;
        // Map pixel x lies at patch position x + shift (between patch pixels).
        const QPointF shift = sample.centre - centre -
                              QPointF(std::floor(sample.centre.x()) - sample.patchRadius,
                                      std::floor(sample.centre.y()) - sample.patchRadius);
        const int fx = int(std::floor(shift.x())), fy = int(std::floor(shift.y()));
        const float tx = float(shift.x() - fx), ty = float(shift.y() - fy);
        const float sx = 1 - tx, sy = 1 - ty;
        m_left = -1 - fx;
        m_top = -1 - fy;
        m_side = side + 1;
        const size_t n = size_t(m_side);
        // First along x, each patch row and the empty rows above and below the patch: row r
        // of the blend holds patch row r - 1, and its value x lies between patch pixels x - 1
        // and x.
        m_blend.resize((n + 1) * n);
        for (int r = -1; r <= side; ++r) {
            float *out = m_blend.data() + size_t(r + 1) * n;
            if (r < 0 || r >= side) {
                std::fill(out, out + n, 0.0f);
                continue;
            }
            const float *in = sample.patch.data() + size_t(r) * size_t(side);
            out[0] = sx * 0.0f + tx * in[0];
            for (int x = 1; x < side; ++x)
                out[x] = sx * in[x - 1] + tx * in[x];
            out[side] = sx * in[side - 1] + tx * 0.0f;
        }
        // Then along y.
        m_values.resize(n * n);
        for (size_t y = 0; y < n; ++y) {
            const float *above = m_blend.data() + y * n, *below = above + n;
            float *out = m_values.data() + y * n;
            for (size_t x = 0; x < n; ++x)
                out[x] = sy * above[x] + ty * below[x];
        }
    }
    // The pattern's value at map pixel (x, y).
    float at(int x, int y) const {
        const unsigned px = unsigned(x - m_left), py = unsigned(y - m_top);
        if (px >= unsigned(m_side) || py >= unsigned(m_side))
            return 0;
        return m_values[size_t(py) * size_t(m_side) + size_t(px)];
    }

private:
    int m_left = 0, m_top = 0, m_side = 0;
    std::vector<float> m_values;
    std::vector<float> m_blend; // room for placing
};

// Calls `f(index, x, y)` for each pixel of `map` within `reach` of one of `centres` (map
// pixels) that is not hidden, row by row; an `f` that returns false stops it.
template <typename F>
void forPixelsNear(const CoverageMap &map, const std::vector<QPointF> &centres, double reach, F f) {
    if (centres.empty())
        return;
    QRectF around;
    for (const QPointF c : centres)
        around |= QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach);
    const int x0 = std::max(0, int(std::floor(around.left())));
    const int x1 = std::min(map.width - 1, int(std::ceil(around.right())));
    const int y0 = std::max(0, int(std::floor(around.top())));
    const int y1 = std::min(map.height - 1, int(std::ceil(around.bottom())));
    const double reach2 = reach * reach;
    // Per row, each centre's squared distance across the rows, and the columns it can reach.
    struct Row {
        double x, dy2;
        int from, to;
    };
    std::vector<Row> rows(centres.size());
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        size_t count = 0;
        for (const QPointF c : centres) {
            const double dy = py - c.y();
            if (dy * dy > reach2)
                continue;
            // A pixel further than reach + 1 along the row is beyond reach whatever rounding
            // does to the exact test below.
            rows[count++] = {c.x(), dy * dy, int(std::floor(c.x() - reach)) - 1,
                             int(std::ceil(c.x() + reach)) + 1};
        }
        if (count == 0)
            continue;
        int from = x1, to = x0;
        for (size_t k = 0; k < count; ++k) {
            from = std::min(from, rows[k].from);
            to = std::max(to, rows[k].to);
        }
        from = std::max(from, x0);
        to = std::min(to, x1);
        const size_t line = size_t(y) * size_t(map.width);
        for (int x = from; x <= to; ++x) {
            const size_t i = line + size_t(x);
            if (map.hidden[i])
                continue;
            const double px = x + 0.5;
            bool near = false;
            for (size_t k = 0; k < count && !near; ++k) {
                const double dx = px - rows[k].x;
                near = dx * dx + rows[k].dy2 <= reach2;
            }
            if (!near)
                continue;
            if constexpr (std::is_same_v<decltype(f(i, x, y)), bool>) {
                if (!f(i, x, y))
                    return;
            } else {
                f(i, x, y);
            }
        }
    }
}

std::vector<PlacedPattern> placed(const FoundMarker &sample, const std::vector<QPointF> &centres) {
    std::vector<PlacedPattern> out;
    out.reserve(centres.size());
    for (const QPointF c : centres)
        out.emplace_back(sample, c);
    return out;
}

// The sample's pattern placed at several centres: where they overlap, the stronger one.
float patternAt(const std::vector<PlacedPattern> &patterns, int x, int y) {
    float u = 0;
    for (const PlacedPattern &p : patterns)
        u = std::max(u, p.at(x, y));
    return u;
}

// How far the coverage lies from the sample's pattern at `centres`: the sum of the squared
// differences around them.
// Once the sum reaches `enough` it is no better than that, and the rest is not added.
double misfit(const CoverageMap &map, const std::vector<QPointF> &centres,
              const std::vector<PlacedPattern> &patterns, const FoundMarker &sample,
              double enough = std::numeric_limits<double>::infinity()) {
    double sum = 0;
    forPixelsNear(map, centres, sample.reach + 1.5, [&](size_t i, int x, int y) {
        const double d = map.values[i] - patternAt(patterns, x, y);
        sum += d * d;
        return sum < enough;
    });
    return sum;
}

// Moves the first `movable` of the `centres` of overlapping markers until the sample's pattern
// at all of them fits the coverage best, in ever finer steps.
void fit(const CoverageMap &map, std::vector<QPointF> &centres, size_t movable,
         const FoundMarker &sample) {
    std::vector<PlacedPattern> patterns = placed(sample, centres);
    double least = misfit(map, centres, patterns, sample);
    const QPointF moves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    PlacedPattern spare; // a trial placement, then the one it replaced
    for (double step = 0.5; step >= 0.06; step /= 2) {
        for (int pass = 0; pass < 3; ++pass) {
            bool better = false;
            for (size_t k = 0; k < movable; ++k)
                for (const QPointF move : moves) {
                    const QPointF was = centres[k];
                    centres[k] += step * move;
                    spare.place(sample, centres[k]);
                    std::swap(patterns[k], spare);
                    // A move is taken only if it fits better than the best so far.
                    const double e = misfit(map, centres, patterns, sample, least);
                    if (e < least) {
                        least = e;
                        better = true;
                    } else {
                        centres[k] = was;
                        std::swap(patterns[k], spare);
                    }
                }
            if (!better)
                break;
        }
    }
}

// The sample's strongest coverage if most of its pixels reach it (a filled marker, or one on
// whole pixels), so that a marker like it must reach it too; 0 when a thin anti-aliased line
// makes its strongest pixel depend on where it falls between pixels.
float solidStrength(const FoundMarker &sample) {
    const float strongest = *std::max_element(sample.patch.begin(), sample.patch.end());
    const auto count = [&](float least) {
        return std::count_if(sample.patch.begin(), sample.patch.end(),
                             [least](float v) { return v >= least; });
    };
    return count(0.95f * strongest) * 2 >= count(0.25f * strongest) ? strongest : 0.0f;
}

// How much the coverage around `centre` looks like the sample's pattern at `centres`, with
// the paper around them: 0 when its ink differs by more than a quarter from the sample's (a
// larger or smaller marker) or, for a solid sample, its strongest pixel by more than a fifth
// (a lighter or darker shade of the colour: another series), else the cosine of the two.
// Hidden pixels count on neither side.
double likeness(const CoverageMap &map, QPointF centre, const std::vector<PlacedPattern> &patterns,
                const FoundMarker &sample, float solid) {
    double ab = 0, aa = 0, bb = 0, a1 = 0, b1 = 0;
    float strongest = 0;
    forPixelsNear(map, {centre}, sample.reach + 2, [&](size_t i, int x, int y) {
        const double b = patternAt(patterns, x, y);
        // A pixel darker than the marker (where lines meet at it) says no more than one as
        // dark as the marker.
        const double a = std::min(double(map.values[i]), std::max(1.0, 1.2 * b));
        ab += a * b;
        aa += a * a;
        bb += b * b;
        a1 += a;
        b1 += b;
        strongest = std::max(strongest, map.values[i]);
    });
    if (aa <= 0 || bb <= 0 || a1 < 0.75 * b1 || a1 > 1.33 * b1)
        return 0;
    if (solid > 0 && (strongest < 0.8f * solid || strongest > 1.25f * solid))
        return 0;
    return ab / std::sqrt(aa * bb);
}

// Overlapping markers up to this many are fitted all at once.
constexpr size_t kTogether = 6;

size_t root(std::vector<size_t> &parent, size_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

std::vector<MeasuredMarker> measureMarkers(const QImage &band, QPoint origin,
                                           std::vector<QPointF> places, const FoundMarker &sample,
                                           int tolerance) {
    std::vector<MeasuredMarker> out;
    const int length = lineLengthFor(sample);
    const int half = std::max(int(std::ceil(sample.reach)) + 3, length / 2 + 2);
    const double near = 2 * sample.reach;
    const double size = std::max(sample.extent.width(), sample.extent.height());
    const float solid = solidStrength(sample);

    // Markers whose patterns overlap are measured together.
    std::sort(places.begin(), places.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    std::vector<size_t> parent(places.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    for (size_t k = 0; k < places.size(); ++k)
        for (size_t j = k; j-- > 0 && places[k].x() - places[j].x() <= near;)
            if (distance2(places[j], places[k]) <= near * near)
                parent[root(parent, j)] = root(parent, k);
    std::vector<std::vector<size_t>> groups(places.size());
    for (size_t k = 0; k < places.size(); ++k)
        groups[root(parent, k)].push_back(k);

    // Measures `members` (indices into places) in one coverage map around them: the first
    // `movable` of them, the others standing by as what they cover.
    auto measureTogether = [&](const std::vector<size_t> &members, size_t movable) {
        QRect window;
        for (size_t j = 0; j < movable; ++j) {
            const QPointF c = places[members[j]] - QPointF(origin);
            window |= QRect(int(std::floor(c.x())) - half, int(std::floor(c.y())) - half,
                            2 * half + 1, 2 * half + 1);
        }
        window = window.intersected(band.rect());
        if (window.isEmpty())
            return;
        const CoverageMap map =
            markerCoverage(band, window, sample.colour, sample.background, 2 * tolerance, length);
        const QPointF corner = QPointF(origin) + QPointF(window.topLeft());
        std::vector<QPointF> centres;
        for (const size_t k : members)
            centres.push_back(places[k] - corner);
        if (centres.size() == 1) {
            const std::optional<QPointF> c = coverageCentroid(map, centres[0], sample.reach);
            if (c)
                out.push_back(
                    {*c + corner, likeness(map, *c, placed(sample, {*c}), sample, solid)});
            return;
        }
        fit(map, centres, movable, sample);
        const std::vector<PlacedPattern> patterns = placed(sample, centres);
        for (size_t j = 0; j < movable; ++j) {
            // What the others cover, this one shows only through its mirror image.
            CoverageMap own = map;
            for (size_t o = 0; o < centres.size(); ++o) {
                if (o == j)
                    continue;
                forPixelsNear(own, {centres[o]}, sample.reach + 1, [&](size_t i, int x, int y) {
                    if (patterns[o].at(x, y) >= 0.15f)
                        own.hidden[i] = CoverageMap::ByOther;
                });
            }
            QPointF c = centres[j];
            const std::optional<QPointF> centroid = coverageCentroid(own, c, sample.reach);
            if (centroid && distance2(*centroid, c) <= 0.15 * 0.15 * size * size)
                c = *centroid;
            out.push_back({c + corner, likeness(map, centres[j], patterns, sample, solid)});
        }
    };
    for (const std::vector<size_t> &group : groups) {
        if (group.empty())
            continue;
        if (group.size() <= kTogether) {
            measureTogether(group, group.size());
            continue;
        }
        // A long chain of touching markers: each with its neighbours standing by.
        for (const size_t k : group) {
            std::vector<size_t> around{k};
            for (const size_t j : group)
                if (j != k && distance2(places[j], places[k]) <= near * near)
                    around.push_back(j);
            measureTogether(around, 1);
        }
    }
    return out;
}

} // namespace qm
