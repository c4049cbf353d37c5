#include "levelling/line_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qm {
namespace {

// Longest side of the overview the search works on.
constexpr int kOverviewSide = 1600;
// Gaps a line may have in the overview, in cells (a crossing label, noise).
constexpr int kMaxGap = 2;
// Candidates checked per direction, the strongest first.
constexpr size_t kMaxCandidates = 120;

// Dark cells of the overview, stored with "along" as the fast index: the overview itself for
// lines that should be horizontal, its transposition for vertical ones.
struct Mask {
    int along = 0;  // cells along
    int across = 0; // cells across
    std::vector<uint8_t> dark;
    bool at(int a, int c) const {
        return a >= 0 && c >= 0 && a < along && c < across && dark[size_t(c) * along + a];
    }
};

struct Overview {
    int factor = 1;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> darkest; // per cell, the lowest luminance of its pixels
};

Overview makeOverview(const FullResolutionSource &picture) {
    Overview o;
    const QSize size = picture.size();
    o.factor =
        std::max(1, int(std::ceil(std::max(size.width(), size.height()) / double(kOverviewSide))));
    o.width = (size.width() + o.factor - 1) / o.factor;
    o.height = (size.height() + o.factor - 1) / o.factor;
    o.darkest.assign(size_t(o.width) * size_t(o.height), 255);
    const int band = o.factor * std::max(1, 256 / o.factor);
    for (int top = 0; top < size.height(); top += band) {
        const QImage rows = picture.region(QRect(0, top, size.width(), band));
        if (rows.isNull())
            return {};
        for (int y = 0; y < rows.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rows.constScanLine(y));
            uint8_t *cells = o.darkest.data() + size_t((top + y) / o.factor) * size_t(o.width);
            for (int x = 0; x < rows.width(); ++x) {
                uint8_t &cell = cells[x / o.factor];
                cell = std::min(cell, uint8_t(luminance(line[x])));
            }
        }
    }
    return o;
}

// Dark: clearly below the paper, a good part of the way to the darkest ink; a thin line blurred
// by a scan keeps less than half its darkness.
Mask darkMask(const Overview &o, bool transposed) {
    std::array<size_t, 256> histogram{};
    for (const uint8_t v : o.darkest)
        ++histogram[v];
    const auto percentile = [&](double p) {
        const size_t wanted = size_t(p * double(o.darkest.size()));
        size_t seen = 0;
        for (int v = 0; v < 256; ++v)
            if ((seen += histogram[size_t(v)]) > wanted)
                return v;
        return 255;
    };
    const int paper = percentile(0.5);
    const int ink = percentile(0.002);
    const int threshold = paper - std::max(32, (paper - ink) * 30 / 100);
    Mask m;
    m.along = transposed ? o.height : o.width;
    m.across = transposed ? o.width : o.height;
    m.dark.assign(o.darkest.size(), 0);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            if (o.darkest[size_t(y) * o.width + x] <= threshold)
                m.dark[transposed ? size_t(x) * m.along + y : size_t(y) * m.along + x] = 1;
    return m;
}

struct Candidate {
    int votes = 0;
    double level = 0; // across at the mask's middle along
    double slope = 0;
    int first = 0, last = 0; // along extent of the longest unbroken run
    int thickness = 0;
    double across(double along, double middle) const { return level + slope * (along - middle); }
};

// The cells of the candidate's line: longest run with short gaps, and its median thickness.
bool verify(const Mask &m, Candidate &c, int minLength) {
    const double middle = m.along / 2.0;
    int runStart = -1, lastHit = -1, bestStart = 0, bestEnd = -1;
    for (int a = 0; a < m.along; ++a) {
        const int row = int(std::floor(c.across(a + 0.5, middle)));
        if (!(m.at(a, row) || m.at(a, row - 1) || m.at(a, row + 1)))
            continue;
        if (lastHit < 0 || a - lastHit > kMaxGap + 1)
            runStart = a;
        lastHit = a;
        if (a - runStart > bestEnd - bestStart) {
            bestStart = runStart;
            bestEnd = a;
        }
    }
    if (bestEnd - bestStart + 1 < minLength)
        return false;
    c.first = bestStart;
    c.last = bestEnd;
    std::vector<int> widths;
    for (int i = 0; i < 31; ++i) {
        const int a = bestStart + (bestEnd - bestStart) * (2 * i + 1) / 62;
        const int row = int(std::floor(c.across(a + 0.5, middle)));
        int r = row - 1;
        while (r <= row + 1 && !m.at(a, r))
            ++r;
        if (r > row + 1)
            continue;
        int top = r, bottom = r;
        while (top > 0 && m.at(a, top - 1) && r - top < 64)
            --top;
        while (m.at(a, bottom + 1) && bottom - r < 64)
            ++bottom;
        widths.push_back(bottom - top + 1);
    }
    if (widths.empty())
        return false;
    std::nth_element(widths.begin(), widths.begin() + long(widths.size() / 2), widths.end());
    c.thickness = widths[widths.size() / 2];
    return c.thickness <= std::max(4, m.across / 40);
}

// A Hough search over the slopes within the levelling range: every dark cell with a dark
// neighbour along votes for each slope's line through it; the strongest lines are verified.
std::vector<Candidate> searchMask(const Mask &m, double minFraction) {
    if (m.along < 8 || m.across < 8)
        return {};
    const double maxSlope = std::tan(kSearchDegrees * std::numbers::pi / 180);
    // Neighbouring slopes part by less than a cell over the whole length.
    const double step = 0.8 / m.along;
    const int half = int(std::ceil(maxSlope / step));
    const int slopes = 2 * half + 1;
    const int margin = int(std::ceil(maxSlope * m.along / 2)) + 2;
    const int bins = m.across + 2 * margin;
    std::vector<int32_t> votes(size_t(slopes) * size_t(bins), 0);
    const double middle = m.along / 2.0;
    for (int c = 0; c < m.across; ++c) {
        for (int a = 0; a < m.along; ++a) {
            if (!m.at(a, c) || !(m.at(a - 1, c) || m.at(a + 1, c)))
                continue;
            const double d = a + 0.5 - middle;
            for (int k = 0; k < slopes; ++k) {
                const int bin = int(std::floor(c + 0.5 - (k - half) * step * d)) + margin;
                ++votes[size_t(k) * bins + size_t(bin)];
            }
        }
    }
    const int minLength = int(std::ceil(minFraction * m.along));
    std::vector<Candidate> peaks;
    const int least = std::max(8, minLength * 6 / 10);
    for (int k = 0; k < slopes; ++k) {
        for (int b = 1; b + 1 < bins; ++b) {
            const int v = votes[size_t(k) * bins + size_t(b)];
            if (v < least)
                continue;
            bool peak = true;
            for (int dk = -1; dk <= 1 && peak; ++dk)
                for (int db = -1; db <= 1 && peak; ++db) {
                    const int kk = k + dk;
                    if ((dk || db) && kk >= 0 && kk < slopes) {
                        const int other = votes[size_t(kk) * bins + size_t(b + db)];
                        // Of equal neighbours only the first counts.
                        peak = other < v || (other == v && (dk > 0 || (dk == 0 && db > 0)));
                    }
                }
            if (peak)
                peaks.push_back({v, b - margin + 0.5, (k - half) * step, 0, 0, 0});
        }
    }
    std::sort(peaks.begin(), peaks.end(),
              [](const Candidate &x, const Candidate &y) { return x.votes > y.votes; });
    if (peaks.size() > kMaxCandidates)
        peaks.resize(kMaxCandidates);

    std::vector<Candidate> lines;
    for (Candidate &c : peaks) {
        if (!verify(m, c, minLength))
            continue;
        // The same line found again at a neighbouring slope or level.
        const bool known = std::any_of(lines.begin(), lines.end(), [&](const Candidate &l) {
            const double near = std::max(3, l.thickness);
            for (const int a : {c.first, (c.first + c.last) / 2, c.last})
                if (std::fabs(l.across(a, middle) - c.across(a, middle)) > near)
                    return false;
            return true;
        });
        if (!known)
            lines.push_back(c);
    }
    return lines;
}

} // namespace

std::vector<LineGuess> findStraightLines(const FullResolutionSource &picture, double minFraction) {
    const Overview o = makeOverview(picture);
    if (o.darkest.empty())
        return {};
    std::vector<LineGuess> guesses;
    const double f = o.factor;
    for (const bool vertical : {false, true}) {
        const Mask m = darkMask(o, vertical);
        for (const Candidate &c : searchMask(m, minFraction)) {
            // A cell c covers picture pixels [c f, (c + 1) f): cell coordinates times f.
            LineGuess g;
            g.vertical = vertical;
            g.slope = c.slope;
            g.offset = f * (c.level - c.slope * m.along / 2.0);
            g.from = c.first * f;
            g.to = (c.last + 1) * f;
            g.halfWidth = std::max(0.5, (c.thickness - 1) * f / 2);
            // The cell grid, the slope step and the thickening by the darkest-pixel cells.
            g.tolerance = 2 * f + 3 + g.halfWidth;
            guesses.push_back(g);
        }
    }
    return guesses;
}

} // namespace qm
