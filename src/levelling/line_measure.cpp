#include "levelling/line_measure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace qm {
namespace {

constexpr int kRing = 4;            // pixels beyond each side of the window that give the paper
constexpr int kMaxPositions = 4000; // positions along a line looked at, at most
constexpr float kMinContrast = 24;  // luminance steps a line stands out from its paper at least

// A line's centre across at one position along.
struct Centre {
    double along = 0;
    double across = 0;
    double mass = 0;  // darkness summed across the line
    double width = 0; // mass over the darkest pixel's darkness
    double phase = 0; // where across a pixel the predicted centre lies, 0 to 1
};

// The luminances of the pixels around one position along, `first` the across index of the first.
struct Profile {
    const float *values = nullptr;
    int first = 0;
    int count = 0;
    double predicted = 0; // where the centre line is expected, across
};

using Measure = std::function<std::optional<Centre>(const Profile &)>;
using Predict = std::function<double(double)>;

float median(std::vector<float> v) {
    if (v.empty())
        return 0;
    const auto mid = v.begin() + long(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Looks at every `step`th position along in [first, end), reading the picture in pieces whose
// pixels lie within `reach` of the predicted centre line.
std::vector<Centre> collect(const FullResolutionSource &picture, bool vertical, int first, int end,
                            int step, const Predict &predicted, int reach, const Measure &measure,
                            int *tried) {
    const QSize size = picture.size();
    const int acrossSize = vertical ? size.width() : size.height();
    const double slope = std::fabs(predicted(1) - predicted(0));
    // A piece spans about a hundred pixels across, so a steep line is read in short pieces.
    const int piece = std::clamp(int(96 / std::max(slope, 1e-3)), 64, 4096);
    struct Piece {
        int first, end, low, high;
    };
    std::vector<Piece> pieces;
    for (int a = first; a < end; a += piece) {
        const int e = std::min(end, a + piece);
        const double p0 = predicted(a), p1 = predicted(e);
        const int low = std::max(0, int(std::floor(std::min(p0, p1))) - reach - 1);
        const int high = std::min(acrossSize - 1, int(std::floor(std::max(p0, p1))) + reach + 1);
        if (low <= high)
            pieces.push_back({a, e, low, high});
    }
    // Top to bottom: a JPEG is decoded downwards.
    if (!vertical)
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece &x, const Piece &y) { return x.low < y.low; });

    std::vector<Centre> centres;
    std::vector<float> lum;
    for (const Piece &pc : pieces) {
        const int alongCount = pc.end - pc.first, acrossCount = pc.high - pc.low + 1;
        const QRect rect = vertical ? QRect(pc.low, pc.first, acrossCount, alongCount)
                                    : QRect(pc.first, pc.low, alongCount, acrossCount);
        const QImage pixels = picture.region(rect);
        if (pixels.size() != rect.size())
            continue;
        // Stored with across as the fast index, one run of values per position along.
        lum.resize(size_t(alongCount) * size_t(acrossCount));
        for (int y = 0; y < pixels.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const size_t i = vertical ? size_t(y) * acrossCount + size_t(x)
                                          : size_t(x) * acrossCount + size_t(y);
                lum[i] = float(luminance(line[x]));
            }
        }
        for (int a = pc.first + (step - (pc.first - first) % step) % step; a < pc.end; a += step) {
            ++*tried;
            const double p = predicted(a + 0.5);
            const int lo = std::max(pc.low, int(std::floor(p)) - reach);
            const int hi = std::min(pc.high, int(std::floor(p)) + reach);
            if (hi - lo < 4)
                continue;
            const Profile profile{lum.data() + size_t(a - pc.first) * acrossCount + (lo - pc.low),
                                  lo, hi - lo + 1, p};
            if (std::optional<Centre> c = measure(profile)) {
                c->along = a + 0.5;
                c->phase = p - std::floor(p);
                centres.push_back(*c);
            }
        }
    }
    return centres;
}

// First look: the dark run nearest the predicted centre, against the profile's median.
std::optional<Centre> nearestRun(const Profile &p) {
    const float paper = median(std::vector<float>(p.values, p.values + p.count));
    float darkest = 0;
    for (int i = 0; i < p.count; ++i)
        darkest = std::max(darkest, paper - p.values[i]);
    if (darkest < kMinContrast)
        return std::nullopt;
    const float half = darkest / 2;
    int bestStart = -1, bestEnd = -1;
    double bestDistance = 1e300;
    for (int i = 0; i < p.count;) {
        if (paper - p.values[i] <= half) {
            ++i;
            continue;
        }
        int e = i;
        while (e + 1 < p.count && paper - p.values[e + 1] > half)
            ++e;
        const double distance = std::fabs(p.first + (i + e + 1) / 2.0 - p.predicted);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestStart = i;
            bestEnd = e;
        }
        i = e + 1;
    }
    // One pixel more each side takes the partly covered edge pixels of an anti-aliased line.
    bestStart = std::max(0, bestStart - 1);
    bestEnd = std::min(p.count - 1, bestEnd + 1);
    double mass = 0, moment = 0, peak = 0;
    for (int i = bestStart; i <= bestEnd; ++i) {
        const double d = std::max(0.0f, paper - p.values[i]);
        mass += d;
        moment += d * (p.first + i + 0.5);
        peak = std::max(peak, d);
    }
    return Centre{0, moment / mass, mass, mass / peak};
}

// Close look: the darkness-weighted centre of a window of `radius` about the predicted centre,
// against the paper just outside it. The window is symmetric about the line, so a blurred or
// noisy line's centre stays put; a window that something else reaches into is passed over.
std::optional<Centre> windowCentre(const Profile &p, double radius) {
    const int lo = int(std::floor(p.predicted - radius)) - p.first;
    const int hi = int(std::floor(p.predicted + radius)) - p.first;
    if (lo - kRing < 0 || hi + kRing >= p.count)
        return std::nullopt;
    std::vector<float> ring;
    for (int k = 1; k <= kRing; ++k) {
        ring.push_back(p.values[lo - k]);
        ring.push_back(p.values[hi + k]);
    }
    std::sort(ring.begin(), ring.end());
    const float paper = (ring[kRing - 1] + ring[kRing]) / 2;
    double mass = 0, moment = 0;
    float peak = 0;
    for (int i = lo; i <= hi; ++i) {
        const float d = paper - p.values[i];
        mass += d;
        moment += double(d) * (p.first + i + 0.5);
        peak = std::max(peak, d);
    }
    if (peak < kMinContrast || mass <= 0)
        return std::nullopt;
    if (ring.back() - ring.front() > 0.3f * peak)
        return std::nullopt;
    if (paper - p.values[lo] > 0.35f * peak || paper - p.values[hi] > 0.35f * peak)
        return std::nullopt;
    return Centre{0, moment / mass, mass, mass / peak};
}

// Harmonics of the repeating pattern fitted beside the line.
constexpr int kHarmonics = 2;

struct Fit {
    bool pattern = false; // the repeating pattern fitted too
    double middle = 0;    // mean along of the kept centres
    double level = 0;     // across at `middle`, without the pattern
    double slope = 0;
    double waves[2 * kHarmonics] = {}; // the pattern's cosine and sine amounts
    double spread = 0;
    double sumSquares = 0; // of the kept centres' along about `middle`
    double from = 0, to = 0;
    std::vector<bool> kept;
    int count = 0;
    double at(double along) const { return level + slope * (along - middle); }
    // Where a centre at `along` with `phase` is expected, its pattern included.
    double expected(double along, double phase) const {
        double v = at(along);
        if (pattern)
            for (int k = 1; k <= kHarmonics; ++k) {
                v += waves[2 * k - 2] * std::cos(2 * std::numbers::pi * k * phase);
                v += waves[2 * k - 1] * std::sin(2 * std::numbers::pi * k * phase);
            }
        return v;
    }
};

// Solves the n × n system `a` x = `b` in place (x in `b`); false when it is singular.
template <int n> bool solve(double (&a)[n][n], double (&b)[n]) {
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12)
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        for (int k = c + 1; k < n; ++k)
            b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
    return true;
}

// The line and the pattern's harmonics by least squares, along taken about `f.middle`.
bool fitWithPattern(const std::vector<Centre> &cs, Fit &f) {
    constexpr int n = 2 + 2 * kHarmonics;
    double a[n][n] = {}, b[n] = {};
    for (size_t i = 0; i < cs.size(); ++i) {
        if (!f.kept[i])
            continue;
        double x[n] = {1, cs[i].along - f.middle};
        for (int k = 1; k <= kHarmonics; ++k) {
            x[2 * k] = std::cos(2 * std::numbers::pi * k * cs[i].phase);
            x[2 * k + 1] = std::sin(2 * std::numbers::pi * k * cs[i].phase);
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                a[r][c] += x[r] * x[c];
            b[r] += x[r] * cs[i].across;
        }
    }
    if (!solve(a, b))
        return false;
    f.level = b[0];
    f.slope = b[1];
    for (int k = 0; k < 2 * kHarmonics; ++k)
        f.waves[k] = b[2 + k];
    return true;
}

bool leastSquares(const std::vector<Centre> &cs, Fit &f) {
    double n = 0, sa = 0, sc = 0;
    for (size_t i = 0; i < cs.size(); ++i)
        if (f.kept[i]) {
            ++n;
            sa += cs[i].along;
            sc += cs[i].across;
        }
    if (n < 2)
        return false;
    const double ma = sa / n, mc = sc / n;
    double saa = 0, sac = 0;
    for (size_t i = 0; i < cs.size(); ++i)
        if (f.kept[i]) {
            saa += (cs[i].along - ma) * (cs[i].along - ma);
            sac += (cs[i].along - ma) * (cs[i].across - mc);
        }
    if (saa <= 0)
        return false;
    f.middle = ma;
    f.level = mc;
    f.slope = sac / saa;
    f.sumSquares = saa;
    return !f.pattern || fitWithPattern(cs, f);
}

// A straight line through the centres, outliers left out: started from the medians of eight
// stretches along, so a few centres pulled aside by ticks or labels do not lead it astray, then
// refitted on the centres within three robust standard deviations until nothing changes.
std::optional<Fit> robustFit(const std::vector<Centre> &cs, bool pattern = false) {
    if (cs.size() < 8)
        return std::nullopt;
    std::vector<Centre> sorted = cs;
    std::sort(sorted.begin(), sorted.end(),
              [](const Centre &a, const Centre &b) { return a.along < b.along; });
    std::vector<Centre> medians;
    for (int g = 0; g < 8; ++g) {
        const size_t b = sorted.size() * size_t(g) / 8, e = sorted.size() * size_t(g + 1) / 8;
        std::vector<float> along, across;
        for (size_t i = b; i < e; ++i) {
            along.push_back(float(sorted[i].along));
            across.push_back(float(sorted[i].across));
        }
        medians.push_back({median(along), median(across), 0, 0});
    }
    Fit f;
    f.kept.assign(medians.size(), true);
    if (!leastSquares(medians, f))
        return std::nullopt;
    f.kept.assign(cs.size(), true);
    f.pattern = pattern;
    for (int round = 0; round < 8; ++round) {
        std::vector<float> off(cs.size());
        for (size_t i = 0; i < cs.size(); ++i)
            off[i] = float(std::fabs(cs[i].across - f.expected(cs[i].along, cs[i].phase)));
        const double limit = std::max(3 * 1.4826 * median(off), 0.05);
        std::vector<bool> kept(cs.size());
        for (size_t i = 0; i < cs.size(); ++i)
            kept[i] = off[i] <= limit;
        const bool same = kept == f.kept && round > 0;
        f.kept = kept;
        if (same || !leastSquares(cs, f))
            break;
    }
    double squares = 0;
    f.count = 0;
    f.from = 1e300;
    f.to = -1e300;
    for (size_t i = 0; i < cs.size(); ++i)
        if (f.kept[i]) {
            const double r = cs[i].across - f.expected(cs[i].along, cs[i].phase);
            squares += r * r;
            ++f.count;
            f.from = std::min(f.from, cs[i].along - 0.5);
            f.to = std::max(f.to, cs[i].along + 0.5);
        }
    if (f.count < 8)
        return std::nullopt;
    f.spread = std::sqrt(squares / f.count);
    return f;
}

} // namespace

std::optional<MeasuredLine> measureLine(const FullResolutionSource &picture, const LineGuess &guess,
                                        bool pattern) {
    const QSize size = picture.size();
    const int alongSize = guess.vertical ? size.height() : size.width();
    const int first = std::clamp(int(std::floor(guess.from)), 0, alongSize);
    const int end = std::clamp(int(std::ceil(guess.to)), 0, alongSize);
    if (end - first < 8)
        return std::nullopt;
    const int step = std::max(1, (end - first + kMaxPositions - 1) / kMaxPositions);

    // First look, about the guess.
    int tried = 0;
    const int reach = int(std::ceil(guess.tolerance + guess.halfWidth)) + 2;
    const std::vector<Centre> rough = collect(
        picture, guess.vertical, first, end, step, [&](double a) { return guess.across(a); }, reach,
        nearestRun, &tried);
    const std::optional<Fit> roughFit = robustFit(rough);
    if (!roughFit)
        return std::nullopt;
    std::vector<float> widths;
    for (size_t i = 0; i < rough.size(); ++i)
        if (roughFit->kept[i])
            widths.push_back(float(rough[i].width));
    const double radius = std::max(1.5, median(widths) / 2 + 2.5);

    // Close look, about the first fit.
    tried = 0;
    std::vector<Centre> fine = collect(
        picture, guess.vertical, first, end, step, [&](double a) { return roughFit->at(a); },
        int(std::ceil(radius)) + kRing + 1,
        [radius](const Profile &p) { return windowCentre(p, radius); }, &tried);
    // A centre whose darkness differs much from the line's took in something beside it.
    std::vector<float> masses;
    for (const Centre &c : fine)
        masses.push_back(float(c.mass));
    const double typical = median(masses);
    std::erase_if(fine, [typical](const Centre &c) {
        return c.mass < 0.6 * typical || c.mass > 1.6 * typical;
    });
    // The pattern can be told from the line only where the line climbs a whole pixel or more.
    const bool climbs = std::fabs(roughFit->slope) * (end - first) >= 1;
    const std::optional<Fit> fit = robustFit(fine, pattern && climbs);
    if (!fit || fit->spread > 0.5)
        return std::nullopt;

    MeasuredLine line;
    line.vertical = guess.vertical;
    line.slope = fit->slope;
    line.offset = fit->level - fit->slope * fit->middle;
    line.from = fit->from;
    line.to = fit->to;
    widths.clear();
    for (size_t i = 0; i < fine.size(); ++i)
        if (fit->kept[i])
            widths.push_back(float(fine[i].width));
    line.width = median(widths);
    line.tried = tried;
    line.samples = fit->count;
    line.spread = fit->spread;
    const double toDegrees = 180 / std::numbers::pi;
    // Going along, a chart turned counter-clockwise rises (y down) on a horizontal line and
    // drifts right on a vertical one.
    const double radians = std::atan(fit->slope);
    line.degrees = (guess.vertical ? radians : -radians) * toDegrees;
    // At least a hundredth of a pixel of spread, so a perfect drawing does not claim certainty.
    const double slopeError = std::max(fit->spread, 0.01) / std::sqrt(fit->sumSquares);
    line.sigmaDegrees = slopeError / (1 + fit->slope * fit->slope) * toDegrees;
    return line;
}

} // namespace qm
