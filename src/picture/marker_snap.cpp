#include "picture/marker_snap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

namespace qm {
namespace {

constexpr int kRing = 3;         // width of the background ring beyond the search circle
constexpr float kCore = 0.4f;    // coverage from which a pixel belongs to a marker's body
constexpr int kMinContrast = 24; // RGB distance below which a colour does not stand out

int l1(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

int median(std::vector<int> &values) {
    if (values.empty())
        return 0;
    const auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// The per-channel median of the pixels `pick` chooses from `pixels`.
template <typename Pick> QRgb medianColour(const std::vector<QRgb> &pixels, Pick pick) {
    std::vector<int> r, g, b;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (!pick(i))
            continue;
        r.push_back(qRed(pixels[i]));
        g.push_back(qGreen(pixels[i]));
        b.push_back(qBlue(pixels[i]));
    }
    return qRgb(median(r), median(g), median(b));
}

// The pixels of `window` in `image`, row by row, opaque.
std::vector<QRgb> pixelsOf(const QImage &image, QRect window) {
    const bool direct = image.format() == QImage::Format_RGB32;
    const QImage rgb = direct ? image : image.copy(window).convertToFormat(QImage::Format_RGB32);
    const QPoint from = direct ? window.topLeft() : QPoint();
    std::vector<QRgb> out(size_t(window.width()) * size_t(window.height()));
    for (int y = 0; y < window.height(); ++y) {
        const auto *line =
            reinterpret_cast<const QRgb *>(rgb.constScanLine(from.y() + y)) + from.x();
        std::transform(line, line + window.width(),
                       out.begin() + std::ptrdiff_t(y) * window.width(),
                       [](QRgb p) { return p | 0xff000000u; });
    }
    return out;
}

std::vector<QRgb> pixelsOf(const QImage &area) {
    return pixelsOf(area, area.rect());
}

// The long horizontal and vertical lines through a region (axes, grid lines, and each
// anti-aliased edge row of them): runs of at least a given length of pixels that differ from
// the paper, or two thirds of it at the region's edge. A marker on a line is part of its run
// but too short to decide the run's median colour, so it stands out from the line as it
// would from the paper.
struct Lines {
    std::vector<QRgb> colour; // per pixel: the colour of the line it lies on, 0 on none
    std::vector<int> row;     // per pixel: the horizontal run it lies on, or -1
    std::vector<int> column;  // per pixel: the vertical run it lies on, or -1
    int runs = 0;
    // Per run: the line it belongs to, its runs side by side in neighbouring rows (or
    // columns), as one anti-aliased line leaves them.
    std::vector<int> line;
};

// Two lines crossing, each letting through its share of what lies below it.
QRgb crossing(QRgb a, QRgb b, QRgb paper) {
    auto channel = [](int x, int y, int p) { return p > 0 ? x * y / p : std::min(x, y); };
    return qRgb(channel(qRed(a), qRed(b), qRed(paper)),
                channel(qGreen(a), qGreen(b), qGreen(paper)),
                channel(qBlue(a), qBlue(b), qBlue(paper)));
}

Lines linesThrough(const std::vector<QRgb> &pixels, int w, int h, QRgb paper, int faint,
                   int lineLength) {
    // First the runs, row by row, then column by column. A line is thin: a run along a band
    // of ink more than a few pixels thick for most of its length is something else (a row of
    // touching markers, a filled area), while markers on a line leave most of it thin.
    constexpr int kThickest = 4;
    std::vector<char> inked(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        inked[i] = l1(pixels[i], paper) > faint;
    struct Run {
        bool horizontal;
        int at, start, end; // row (or column), and the span along it
        QRgb colour;
    };
    std::vector<Run> runs;
    std::vector<QRgb> values;
    auto scan = [&](bool horizontal, int count, int length, auto index) {
        const int across = horizontal ? h : w;
        for (int k = 0; k < count; ++k) {
            for (int i = 0; i < length;) {
                if (!inked[index(k, i)]) {
                    ++i;
                    continue;
                }
                const int start = i;
                while (i < length && inked[index(k, i)])
                    ++i;
                // A run that goes on beyond the region (a line that ends near a marker)
                // counts from two thirds of the length.
                const bool goesOn = start == 0 || i == length;
                if (i - start < (goesOn ? lineLength * 2 / 3 : lineLength))
                    continue;
                int thin = 0;
                for (int j = start; j < i; ++j) {
                    int thickness = 1;
                    for (int d = 1; d <= kThickest && k - d >= 0 && inked[index(k - d, j)]; ++d)
                        ++thickness;
                    for (int d = 1; d <= kThickest && k + d < across && inked[index(k + d, j)]; ++d)
                        ++thickness;
                    thin += thickness <= kThickest ? 1 : 0;
                }
                if (thin * 2 < i - start)
                    continue;
                values.assign(size_t(i - start), 0);
                for (int j = start; j < i; ++j)
                    values[size_t(j - start)] = pixels[index(k, j)];
                const QRgb colour = medianColour(values, [](size_t) { return true; });
                // Grain or compression noise along a row is no line.
                if (l1(colour, paper) * 2 > faint * 3)
                    runs.push_back({horizontal, k, start, i, colour});
            }
        }
    };
    scan(true, h, w, [w](int y, int x) { return size_t(y) * size_t(w) + size_t(x); });
    scan(false, w, h, [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); });

    // Runs side by side in neighbouring rows (or columns) are one line, as an anti-aliased
    // line leaves them.
    std::vector<int> line(runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
        line[r] = int(r);
    auto root = [&](int r) {
        while (line[size_t(r)] != r)
            r = line[size_t(r)] = line[size_t(line[size_t(r)])];
        return r;
    };
    for (size_t r = 0; r < runs.size(); ++r)
        for (size_t q = r + 1; q < runs.size() && runs[q].horizontal == runs[r].horizontal &&
                               runs[q].at <= runs[r].at + 1;
             ++q)
            if (runs[q].at == runs[r].at + 1 && runs[q].start < runs[r].end &&
                runs[r].start < runs[q].end)
                line[size_t(root(int(q)))] = root(int(r));

    Lines lines;
    lines.colour.assign(pixels.size(), 0); // a line's colour is opaque, so never 0
    lines.row.assign(pixels.size(), -1);
    lines.column.assign(pixels.size(), -1);
    for (size_t r = 0; r < runs.size(); ++r) {
        const size_t g = size_t(root(int(r)));
        const Run &run = runs[r];
        for (int j = run.start; j < run.end; ++j) {
            const size_t at = run.horizontal ? size_t(run.at) * size_t(w) + size_t(j)
                                             : size_t(j) * size_t(w) + size_t(run.at);
            (run.horizontal ? lines.row : lines.column)[at] = lines.runs;
            QRgb &slot = lines.colour[at];
            if (slot == 0) {
                slot = run.colour;
                continue;
            }
            // Where two lines cross, what the pixel looks like: one on top of the other, or
            // each letting through its share of the other.
            for (const QRgb c : {run.colour, crossing(slot, run.colour, paper)})
                if (l1(c, pixels[at]) < l1(slot, pixels[at]))
                    slot = c;
        }
        lines.line.push_back(int(g));
        ++lines.runs;
    }
    // The lines by their first run's number among the runs kept.
    std::vector<int> renumbered(runs.size(), -1);
    for (int &l : lines.line) {
        if (renumbered[size_t(l)] < 0)
            renumbered[size_t(l)] = int(&l - lines.line.data());
        l = renumbered[size_t(l)];
    }
    return lines;
}

// What a pixel shows of a marker, or why it shows nothing.
struct Coverage {
    enum Reason { Shown, SameColour, OtherColour };
    float value = 0;
    Reason hidden = Shown;
};

// A colour difference as luminance and the two colour differences, these weighed less:
// JPEG keeps colour at half the resolution, so that the colour of a thin line leaks to its
// neighbours unevenly, where its luminance stays in place.
struct Weighed {
    float y, cb, cr;
};
Weighed weighed(float r, float g, float b) {
    constexpr float kColourWeight = 0.35f;
    const float y = 0.299f * r + 0.587f * g + 0.114f * b;
    return {y, kColourWeight * (b - y), kColourWeight * (r - y)};
}

// Coverage of a pixel by `colour` over `below`. Another colour (further than the tolerance in
// RGB from the mix of the two) hides what lies below it, and so does a line of the marker's own
// colour. What depends on `below` alone is worked out once for all the pixels over it.
class CoverageOver {
public:
    CoverageOver(QRgb below, QRgb colour)
        : m_below(below), m_vr(float(qRed(colour) - qRed(below))),
          m_vg(float(qGreen(colour) - qGreen(below))), m_vb(float(qBlue(colour) - qBlue(below))),
          m_vv(m_vr * m_vr + m_vg * m_vg + m_vb * m_vb), m_v(weighed(m_vr, m_vg, m_vb)),
          m_vw(m_v.y * m_v.y + m_v.cb * m_v.cb + m_v.cr * m_v.cr) {}
    QRgb below() const { return m_below; }
    Coverage of(QRgb p, float tolerance2) const {
        if (m_vv < float(kMinContrast * kMinContrast))
            return {0, Coverage::SameColour};
        const float dr = float(qRed(p) - qRed(m_below));
        const float dg = float(qGreen(p) - qGreen(m_below));
        const float db = float(qBlue(p) - qBlue(m_below));
        const float dot = dr * m_vr + dg * m_vg + db * m_vb;
        const float residual2 = dr * dr + dg * dg + db * db - dot * dot / m_vv;
        const Weighed d = weighed(dr, dg, db);
        const float share = (d.y * m_v.y + d.cb * m_v.cb + d.cr * m_v.cr) / m_vw;
        // Not cut at 1: a thin marker's colour comes from pixels it covers only in part, and
        // cutting the ones it covers more would weigh its sides unevenly.
        return {std::clamp(share, 0.0f, 2.0f),
                residual2 <= tolerance2 ? Coverage::Shown : Coverage::OtherColour};
    }

private:
    QRgb m_below;
    float m_vr, m_vg, m_vb, m_vv;
    Weighed m_v;
    float m_vw;
};

// Why a pixel on the lines `row` and `column` (-1: none) is hidden by them.
char hiddenBy(int row, int column) {
    return char((row >= 0 ? CoverageMap::ByRow : 0) | (column >= 0 ? CoverageMap::ByColumn : 0));
}

// The coverage map of `pixels` over the paper and the lines through them.
CoverageMap coverageMap(const std::vector<QRgb> &pixels, const Lines &lines, int w, int h,
                        QRgb paper, QRgb colour, float tolerance) {
    CoverageMap map;
    map.width = w;
    map.height = h;
    map.values.resize(pixels.size());
    map.hidden.resize(pixels.size());
    const float tolerance2 = tolerance * tolerance;
    const CoverageOver overPaper(paper, colour);
    std::optional<CoverageOver> overLine;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const QRgb line = lines.colour[i];
        if (line && (!overLine || overLine->below() != line))
            overLine.emplace(line, colour);
        const Coverage c = (line ? *overLine : overPaper).of(pixels[i], tolerance2);
        map.values[i] = c.value;
        map.hidden[i] = c.hidden == Coverage::SameColour ? hiddenBy(lines.row[i], lines.column[i])
                        : c.hidden == Coverage::Shown    ? char(CoverageMap::Shown)
                                                         : char(CoverageMap::ByOther);
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        if (map.hidden[i] & CoverageMap::ByOther)
            map.values[i] = 0;
    if (lines.runs == 0)
        return map;

    // A line below the marker shows all of the marker where they cross. A line on top of it
    // (or one of its own colour, either way) lets the share 1 - g through that its cover g
    // leaves: there the pixel is the line's colour plus (1 - g) times what the marker adds to
    // the paper. The pixels off the line on either side tell where the marker's body crosses
    // the line, and there, which of the two it is and what share gets through.
    const float mr = float(qRed(colour) - qRed(paper));
    const float mg = float(qGreen(colour) - qGreen(paper));
    const float mb = float(qBlue(colour) - qBlue(paper));
    const float mm = std::max(1.0f, mr * mr + mg * mg + mb * mb);
    auto through = [&](size_t i) {
        const QRgb p = pixels[i], l = lines.colour[i];
        return (float(qRed(p) - qRed(l)) * mr + float(qGreen(p) - qGreen(l)) * mg +
                float(qBlue(p) - qBlue(l)) * mb) /
               mm;
    };
    auto off = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= 4; ++k) {
            const int nx = x + k * dx, ny = y + k * dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                return 0.0f;
            const size_t n = size_t(ny) * size_t(w) + size_t(nx);
            if (!lines.colour[n])
                return map.values[n];
        }
        return 0.0f;
    };
    std::vector<std::vector<float>> shown(size_t(lines.runs)), passed(size_t(lines.runs));
    std::vector<std::vector<int>> along(size_t(lines.runs)); // where along the line, per sample
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            for (const bool horizontal : {true, false}) {
                const int run = horizontal ? lines.row[i] : lines.column[i];
                if (run < 0)
                    continue;
                const float beside = horizontal ? std::min(off(x, y, 0, -1), off(x, y, 0, 1))
                                                : std::min(off(x, y, -1, 0), off(x, y, 1, 0));
                if (beside < 0.8f)
                    continue;
                shown[size_t(run)].push_back(map.hidden[i] ? 0.0f : map.values[i]);
                passed[size_t(run)].push_back(through(i));
                along[size_t(run)].push_back(horizontal ? x : y);
            }
        }
    // Per run: 1 shows the marker as it is, 0 hides it, a share in between lets it through.
    // Whether a line lies over the marker, its runs tell together: a line crossing it at
    // fewer than a few places along it cannot tell, and lies below, as grid lines lie below the
    // data: an anti-aliased line's two rows crossing a ring's hole count as two places, not
    // four, and the ring's curve above and below the hole says nothing of what the line hides.
    // Below a line the marker shows whole; a line over it, even a faint one, takes some away.
    auto middle = [](std::vector<float> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<std::vector<float>> shownByLine(size_t(lines.runs));
    std::vector<std::vector<int>> placesByLine(size_t(lines.runs));
    for (int run = 0; run < lines.runs; ++run) {
        const size_t l = size_t(lines.line[size_t(run)]);
        shownByLine[l].insert(shownByLine[l].end(), shown[size_t(run)].begin(),
                              shown[size_t(run)].end());
        placesByLine[l].insert(placesByLine[l].end(), along[size_t(run)].begin(),
                               along[size_t(run)].end());
    }
    for (std::vector<int> &places : placesByLine) {
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }
    std::vector<float> share(size_t(lines.runs), 1.0f);
    for (int run = 0; run < lines.runs; ++run) {
        const size_t l = size_t(lines.line[size_t(run)]);
        const std::vector<float> &all = shownByLine[l];
        if (placesByLine[l].size() < 3 || middle(all) >= 0.95f || passed[size_t(run)].empty())
            continue;
        const float s = middle(passed[size_t(run)]);
        share[size_t(run)] = s >= 0.25f ? std::min(s, 1.0f) : 0.0f;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int row = lines.row[i], column = lines.column[i];
        const float byRow = row >= 0 ? share[size_t(row)] : 1.0f;
        const float byColumn = column >= 0 ? share[size_t(column)] : 1.0f;
        const float s = std::min(byRow, byColumn);
        if (s >= 1.0f)
            continue;
        map.values[i] = s <= 0.0f ? 0.0f : std::clamp(through(i) / s, 0.0f, 2.0f);
        if (s <= 0.0f)
            map.hidden[i] = hiddenBy(byRow <= 0.0f ? row : -1, byColumn <= 0.0f ? column : -1);
    }
    return map;
}

// Pixels reached from `seed` through 8-neighbours that `inside` accepts.
template <typename Inside>
std::vector<int> floodFill(int w, int h, int seed, Inside inside, std::vector<char> &seen) {
    std::vector<int> members, stack{seed};
    seen[size_t(seed)] = 1;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        members.push_back(i);
        const int x = i % w, y = i / w;
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                const int n = ny * w + nx;
                if (!seen[size_t(n)] && inside(n)) {
                    seen[size_t(n)] = 1;
                    stack.push_back(n);
                }
            }
    }
    return members;
}

// Chessboard distance of each pixel of `mask` to the nearest pixel outside it.
std::vector<int> insideDistance(const std::vector<char> &mask, int w, int h) {
    std::vector<int> d(mask.size());
    for (size_t i = 0; i < mask.size(); ++i)
        d[i] = mask[i] ? w + h : 0;
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : d[size_t(y * w + x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int &v = d[size_t(y * w + x)];
            if (v)
                v = std::min({v, at(x - 1, y) + 1, at(x - 1, y - 1) + 1, at(x, y - 1) + 1,
                              at(x + 1, y - 1) + 1});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int &v = d[size_t(y * w + x)];
            if (v)
                v = std::min({v, at(x + 1, y) + 1, at(x + 1, y + 1) + 1, at(x, y + 1) + 1,
                              at(x - 1, y + 1) + 1});
        }
    return d;
}

// `mask` grown by `steps` pixels through 8-neighbours.
std::vector<char> dilated(std::vector<char> mask, int w, int h, int steps) {
    for (int s = 0; s < steps; ++s) {
        std::vector<char> grown = mask;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!mask[size_t(y * w + x)])
                    continue;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                        grown[size_t(ny * w + nx)] = 1;
            }
        mask = std::move(grown);
    }
    return mask;
}

// The thick part of a body with thin lines attached: the squares of the body's own thickness
// that fit into it. Empty when the body is thin throughout.
std::vector<char> thickPart(const std::vector<int> &body, int w, int h) {
    std::vector<char> mask(size_t(w) * size_t(h), 0);
    for (const int i : body)
        mask[size_t(i)] = 1;
    const std::vector<int> d = insideDistance(mask, w, h);
    int deepest = 0;
    for (const int i : body)
        deepest = std::max(deepest, d[size_t(i)]);
    // A line up to 3 pixels wide is no more than 2 deep; a marker's body must be deeper.
    if (deepest < 3)
        return {};
    const int depth = deepest - 1;
    std::vector<char> core(mask.size(), 0);
    for (const int i : body)
        core[size_t(i)] = d[size_t(i)] >= depth ? 1 : 0;
    std::vector<char> opened = dilated(std::move(core), w, h, depth - 1);
    for (size_t i = 0; i < opened.size(); ++i)
        opened[i] = opened[i] && mask[i];
    return opened;
}

QRect boundsOf(const std::vector<int> &members, int w) {
    QRect r;
    for (const int i : members)
        r |= QRect(i % w, i / w, 1, 1);
    return r;
}

} // namespace

QRect snapArea(QPointF pointed, int radius) {
    const int reach = radius + kRing + 1;
    const QPoint centre(int(std::floor(pointed.x())), int(std::floor(pointed.y())));
    return QRect(centre.x() - reach, centre.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

CoverageMap markerCoverage(const QImage &picture, QRect window, QRgb colour, QRgb background,
                           int tolerance, int lineLength) {
    window = window.intersected(picture.rect());
    if (window.isEmpty())
        return {};
    const int w = window.width(), h = window.height();
    const std::vector<QRgb> pixels = pixelsOf(picture, window);
    const QRgb paper = background | 0xff000000u;
    // Even the faint edge rows of a grid line would pull a centroid that is taken over a
    // few pixels beside a marker: they are lines too, as far as the paper's own noise (grain,
    // compression) lets them be told from it.
    // The median distance from the paper, counted rather than sorted: it takes 766 values.
    std::array<int, 3 * 255 + 1> count{};
    for (const QRgb p : pixels)
        ++count[size_t(l1(p, paper))];
    int middle = 0;
    for (size_t seen = 0, half = pixels.size() / 2;; ++middle) {
        seen += size_t(count[size_t(middle)]);
        if (seen > half)
            break;
    }
    const int faint = std::max(6, 3 * middle);
    return coverageMap(pixels, linesThrough(pixels, w, h, paper, faint, lineLength), w, h, paper,
                       colour | 0xff000000u, float(tolerance));
}

std::optional<QPointF> coverageCentroid(const CoverageMap &map, QPointF start, double reach,
                                        const std::vector<char> *mask) {
    QPointF c = start;
    const double reach2 = reach * reach;
    const bool mirrored = !map.hidden.empty();
    // The coverage of the pixel (x, y) unless it is hidden too; 0 beyond the map.
    auto seen = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= map.width || y >= map.height)
            return 0.0;
        const size_t i = size_t(y) * size_t(map.width) + size_t(x);
        return map.hidden[i] ? 0.0 : double(map.values[i]);
    };
    for (int step = 0; step < 24; ++step) {
        // Hidden pixels take the coverage of their mirror image through a point on the pixel
        // grid near the centre, so each takes one pixel's value whole.
        const int mx = int(std::lround(2 * c.x())), my = int(std::lround(2 * c.y()));
        auto alongX = [&](int x, int y) { return seen(mx - x - 1, y); };
        auto alongY = [&](int x, int y) { return seen(x, my - y - 1); };
        auto through = [&](int x, int y) { return seen(mx - x - 1, my - y - 1); };
        const int x0 = std::max(0, int(std::floor(c.x() - reach)));
        const int x1 = std::min(map.width - 1, int(std::ceil(c.x() + reach)));
        const int y0 = std::max(0, int(std::floor(c.y() - reach)));
        const int y1 = std::min(map.height - 1, int(std::ceil(c.y() + reach)));
        // Along x and along y apart: a strip of a horizontal line hides nothing that would
        // move the centre along x.
        double sum[2] = {0, 0}, moment[2] = {0, 0};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double dx = px - c.x(), dy = py - c.y();
                if (dx * dx + dy * dy > reach2)
                    continue;
                const size_t i = size_t(y) * size_t(map.width) + size_t(x);
                if (mask && !(*mask)[i])
                    continue;
                const char why = mirrored ? map.hidden[i] : char(0);
                double a[2] = {map.values[i], map.values[i]};
                if (why & CoverageMap::ByOther) {
                    a[0] = a[1] = through(x, y);
                } else if (why) {
                    a[0] = why & CoverageMap::ByRow ? 0.0 : alongX(x, y);
                    a[1] = why & CoverageMap::ByColumn ? 0.0 : alongY(x, y);
                }
                const double at[2] = {px, py};
                for (int k = 0; k < 2; ++k)
                    if (a[k] > 0) {
                        sum[k] += a[k];
                        moment[k] += a[k] * at[k];
                    }
            }
        if (sum[0] <= 0 || sum[1] <= 0)
            return std::nullopt;
        const QPointF next(moment[0] / sum[0], moment[1] / sum[1]);
        const bool rests = std::abs(next.x() - c.x()) + std::abs(next.y() - c.y()) < 1e-5;
        c = next;
        if (rests)
            break;
    }
    return c;
}

std::optional<FoundMarker> findMarker(const QImage &area, QPoint origin, QPointF pointed,
                                      int radius) {
    if (area.isNull() || radius <= 0)
        return std::nullopt;
    const int w = area.width();
    const int h = area.height();
    const std::vector<QRgb> pixels = pixelsOf(area);
    const QPointF p = pointed - QPointF(origin);
    auto dist2 = [&](int i) {
        const double dx = i % w + 0.5 - p.x();
        const double dy = i / w + 0.5 - p.y();
        return dx * dx + dy * dy;
    };
    const double inner = double(radius) * radius;
    const double outer = double(radius + kRing) * (radius + kRing);

    // The paper is the median colour of the ring just outside the search circle; its own
    // spread (grain, compression) decides what stands out.
    std::vector<QRgb> ring;
    for (int i = 0; i < w * h; ++i) {
        const double d = dist2(i);
        if (d > inner && d <= outer)
            ring.push_back(pixels[size_t(i)]);
    }
    if (ring.size() < 8)
        return std::nullopt;
    const QRgb paper = medianColour(ring, [](size_t) { return true; });
    std::vector<int> spread;
    for (const QRgb q : ring)
        spread.push_back(l1(q, paper));
    // The median: lines through the ring (axes near the marker) are no noise.
    const int noise = 2 * median(spread);
    const int faint = std::max(6, 2 * noise);
    const int clear = std::max(48, 4 * noise);

    // Lines through the whole search circle are background, not marker.
    const Lines lines = linesThrough(pixels, w, h, paper, faint, radius + 5);
    std::vector<int> ink(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        ink[i] = l1(pixels[i], lines.colour[i] ? lines.colour[i] : paper);

    // The blob starts at the clearly differing pixel nearest the pointed position.
    int seed = -1;
    double best = 0;
    for (int i = 0; i < w * h; ++i) {
        const double d = dist2(i);
        if (ink[size_t(i)] <= clear || d > inner)
            continue;
        if (seed < 0 || d < best) {
            seed = i;
            best = d;
        }
    }
    if (seed < 0)
        return std::nullopt;
    std::vector<char> seen(pixels.size(), 0);
    const std::vector<int> blob = floodFill(
        w, h, seed, [&](int i) { return ink[size_t(i)] > clear; }, seen);
    int strongest = 0;
    for (const int i : blob)
        strongest = std::max(strongest, ink[size_t(i)]);
    // The marker's colour comes from its most covered pixels, not the rim or the pointed one.
    std::vector<char> strong(pixels.size(), 0);
    for (const int i : blob)
        strong[size_t(i)] = ink[size_t(i)] * 4 >= strongest * 3;
    const QRgb colour = medianColour(pixels, [&](size_t i) { return strong[i] != 0; });

    // Coverage by that colour: other colours (a curve passing by) do not count.
    const float tolerance = std::max(40.0f, 0.3f * float(l1(colour, paper)));
    const CoverageMap map = coverageMap(pixels, lines, w, h, paper, colour, tolerance);

    int start = -1;
    best = 0;
    for (const int i : blob) {
        if (map.values[size_t(i)] < kCore)
            continue;
        const double d = dist2(i);
        if (start < 0 || d < best) {
            start = i;
            best = d;
        }
    }
    if (start < 0)
        return std::nullopt;
    std::fill(seen.begin(), seen.end(), 0);
    std::vector<int> body = floodFill(
        w, h, start, [&](int i) { return map.values[size_t(i)] >= kCore; }, seen);

    // A marker is compact. A larger body is one with thin lines attached, or no marker at all:
    // then its thick part nearest the pointer is the marker, if it has one.
    const int largest = radius + 8;
    std::vector<char> support;
    QRect bounds = boundsOf(body, w);
    if (bounds.width() > largest || bounds.height() > largest) {
        const std::vector<char> thick = thickPart(body, w, h);
        if (thick.empty())
            return std::nullopt;
        int nearest = -1;
        for (const int i : body)
            if (thick[size_t(i)] && (nearest < 0 || dist2(i) < dist2(nearest)))
                nearest = i;
        if (nearest < 0)
            return std::nullopt;
        std::fill(seen.begin(), seen.end(), 0);
        body = floodFill(
            w, h, nearest, [&](int i) { return thick[size_t(i)] != 0; }, seen);
        bounds = boundsOf(body, w);
        if (bounds.width() > largest || bounds.height() > largest)
            return std::nullopt;
        std::vector<char> mask(pixels.size(), 0);
        for (const int i : body)
            mask[size_t(i)] = 1;
        support = dilated(std::move(mask), w, h, 1);
    }

    double sum = 0, sx = 0, sy = 0;
    for (const int i : body) {
        const double a = map.values[size_t(i)];
        sum += a;
        sx += a * (i % w + 0.5);
        sy += a * (i / w + 0.5);
    }
    const QPointF first(sx / sum, sy / sum);
    double reach = 0;
    for (const int i : body)
        reach = std::max(reach, std::hypot(i % w + 0.5 - first.x(), i / w + 0.5 - first.y()));
    // The anti-aliased rim lies up to a pixel beyond the body's pixel centres.
    reach += 1.2;
    const std::vector<char> *mask = support.empty() ? nullptr : &support;
    const std::optional<QPointF> centre = coverageCentroid(map, first, reach, mask);
    if (!centre)
        return std::nullopt;

    FoundMarker found;
    found.centre = *centre + QPointF(origin);
    found.colour = colour;
    found.background = paper;
    found.reach = reach;
    for (int i = 0; i < w * h; ++i) {
        const double dx = i % w + 0.5 - centre->x(), dy = i / w + 0.5 - centre->y();
        if (dx * dx + dy * dy <= reach * reach && (!mask || (*mask)[size_t(i)]))
            found.ink += map.values[size_t(i)];
    }
    found.extent = QSizeF(bounds.width(), bounds.height());
    for (const int i : body) {
        const double dx = i % w + 0.5 - centre->x(), dy = i / w + 0.5 - centre->y();
        found.spread += map.values[size_t(i)] * (dx * dx + dy * dy);
        found.bodyInk += map.values[size_t(i)];
    }
    found.body = int(body.size());
    found.spread /= found.bodyInk;
    found.patchRadius = int(std::ceil(reach)) + 1;
    const int side = 2 * found.patchRadius + 1;
    const int cx = int(std::floor(centre->x())) - found.patchRadius;
    const int cy = int(std::floor(centre->y())) - found.patchRadius;
    found.patch.assign(size_t(side) * size_t(side), 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int mx = cx + x, my = cy + y;
            if (mx < 0 || my < 0 || mx >= w || my >= h)
                continue;
            const size_t i = size_t(my) * size_t(w) + size_t(mx);
            if (!mask || (*mask)[i])
                found.patch[size_t(y) * size_t(side) + size_t(x)] = map.values[i];
        }
    return found;
}

std::optional<QPointF> snapToMarker(const QImage &area, QPoint origin, QPointF pointed,
                                    int radius) {
    const std::optional<FoundMarker> found = findMarker(area, origin, pointed, radius);
    if (!found)
        return std::nullopt;
    return found->centre;
}

} // namespace qm
