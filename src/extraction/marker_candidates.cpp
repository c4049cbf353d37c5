#include "extraction/marker_candidates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {
namespace {

constexpr float kBody = 0.4f; // coverage from which a pixel belongs to a marker's body

// A pixel of a marker's body: its place in the band and its coverage.
struct Spot {
    int x;
    int y;
    float a;
};

// What a blob of body pixels looks like: its size and how it spreads.
struct Shape {
    std::vector<Spot> spots;
    QPointF centre;              // coverage-weighted
    double ink = 0;              // its coverage summed
    double major = 0, minor = 0; // coverage-weighted variances along and across its axis
    QPointF axis{1, 0};          // the direction it spreads most
    int width = 0, height = 0;
};

Shape shapeOf(std::vector<Spot> spots) {
    Shape s;
    s.spots = std::move(spots);
    if (s.spots.empty())
        return s;
    double ink = 0, wx = 0, wy = 0;
    int x0 = s.spots.front().x, x1 = x0, y0 = s.spots.front().y, y1 = y0;
    for (const Spot &p : s.spots) {
        ink += p.a;
        wx += p.a * (p.x + 0.5);
        wy += p.a * (p.y + 0.5);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    s.ink = ink;
    s.centre = QPointF(wx / ink, wy / ink);
    double sxx = 0, syy = 0, sxy = 0;
    for (const Spot &p : s.spots) {
        const double dx = p.x + 0.5 - s.centre.x(), dy = p.y + 0.5 - s.centre.y();
        sxx += p.a * dx * dx;
        syy += p.a * dy * dy;
        sxy += p.a * dx * dy;
    }
    sxx /= ink;
    syy /= ink;
    sxy /= ink;
    const double mean = (sxx + syy) / 2;
    const double apart = std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
    s.major = mean + apart;
    s.minor = mean - apart;
    if (apart > 1e-9) {
        const QPointF axis = std::abs(sxy) > 1e-9 ? QPointF(sxy, s.major - sxx)
                             : sxx >= syy         ? QPointF(1, 0)
                                                  : QPointF(0, 1);
        s.axis = axis / std::hypot(axis.x(), axis.y());
    }
    s.width = x1 - x0 + 1;
    s.height = y1 - y0 + 1;
    return s;
}

// The sample's measures that a blob is compared with.
struct Reference {
    double ink;    // the body's coverage summed
    double size;   // across
    double spread; // mean squared distance from the centre
    double reach;
};

bool looksSingle(const Shape &s, const Reference &r) {
    return s.ink <= 1.35 * r.ink && std::max(s.width, s.height) <= 1.4 * r.size + 1.5 &&
           s.major - s.minor <= 0.35 * r.spread;
}

bool looksLarge(const Shape &s, const Reference &r) {
    return s.ink > 6 * r.ink || std::max(s.width, s.height) > 3 * r.size + 4;
}

// A blob of one or more markers, cut into as many as it holds: as many as its ink makes (a
// marker overlapping its neighbours keeps most of its own), spread along its longest spread,
// each part cut again if it still holds more than one.
void split(const Shape &s, const Reference &r, int depth, std::vector<Shape> &out) {
    // Two markers overlapping by half cover 1.6 times the area of one.
    if (looksSingle(s, r) || depth == 0 || s.ink < 1.4 * r.ink) {
        out.push_back(s);
        return;
    }
    // Overlapping markers beyond a pair spread out along a row; a blob that holds more than
    // two markers' pixels but spreads evenly is some larger shape (or a clump no one could
    // tell apart).
    if (s.ink > 2.2 * r.ink && s.major - s.minor < 0.5 * (s.major + s.minor))
        return;
    const size_t count = std::clamp<size_t>(size_t(std::lround(s.ink / (0.9 * r.ink))), 2, 64);
    // Start evenly along the axis, over the blob's length less a marker at either end.
    double low = 0, high = 0;
    for (const Spot &p : s.spots) {
        const double along = QPointF::dotProduct(QPointF(p.x + 0.5, p.y + 0.5) - s.centre, s.axis);
        low = std::min(low, along);
        high = std::max(high, along);
    }
    const double inset = std::min(r.size / 2, (high - low) / 4);
    std::vector<QPointF> c(count);
    for (size_t k = 0; k < count; ++k)
        c[k] = s.centre +
               (low + inset + (high - low - 2 * inset) * double(k) / double(count - 1)) * s.axis;
    std::vector<size_t> part(s.spots.size(), 0);
    for (int step = 0; step < 12; ++step) {
        std::vector<double> ink(count, 0), sx(count, 0), sy(count, 0);
        bool moved = false;
        for (size_t i = 0; i < s.spots.size(); ++i) {
            const Spot &p = s.spots[i];
            const QPointF at(p.x + 0.5, p.y + 0.5);
            size_t best = 0;
            for (size_t k = 1; k < count; ++k)
                if (QPointF::dotProduct(at - c[k], at - c[k]) <
                    QPointF::dotProduct(at - c[best], at - c[best]))
                    best = k;
            moved = moved || best != part[i];
            part[i] = best;
            ink[best] += p.a;
            sx[best] += p.a * at.x();
            sy[best] += p.a * at.y();
        }
        for (size_t k = 0; k < count; ++k)
            if (ink[k] > 0)
                c[k] = QPointF(sx[k] / ink[k], sy[k] / ink[k]);
        if (!moved && step > 0)
            break;
    }
    std::vector<std::vector<Spot>> parts(count);
    for (size_t i = 0; i < s.spots.size(); ++i)
        parts[part[i]].push_back(s.spots[i]);
    for (std::vector<Spot> &p : parts)
        if (!p.empty())
            split(shapeOf(std::move(p)), r, depth - 1, out);
}

size_t root(std::vector<size_t> &parent, size_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Blobs of 8-connected pixels among `spots`, which come row by row, left to right.
std::vector<std::vector<Spot>> blobsOf(const std::vector<Spot> &spots) {
    std::vector<size_t> parent(spots.size());
    for (size_t i = 0; i < spots.size(); ++i)
        parent[i] = i;
    auto join = [&](size_t a, size_t b) { parent[root(parent, a)] = root(parent, b); };
    // The spots of the row above, and where this row's began.
    size_t above = 0, aboveEnd = 0, rowStart = 0;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot &p = spots[i];
        if (i == 0 || p.y != spots[i - 1].y) {
            const bool next = i > 0 && spots[i - 1].y == p.y - 1;
            above = next ? rowStart : i;
            aboveEnd = next ? i : i;
            rowStart = i;
        }
        if (i > rowStart && spots[i - 1].x == p.x - 1)
            join(i, i - 1);
        // Row above: the first spot at x - 1 or later, and on while within x + 1.
        const auto from = std::lower_bound(spots.begin() + std::ptrdiff_t(above),
                                           spots.begin() + std::ptrdiff_t(aboveEnd), p.x - 1,
                                           [](const Spot &s, int x) { return s.x < x; });
        for (auto it = from; it != spots.begin() + std::ptrdiff_t(aboveEnd) && it->x <= p.x + 1;
             ++it)
            join(i, size_t(it - spots.begin()));
    }
    std::vector<std::vector<Spot>> blobs;
    std::vector<size_t> index(spots.size(), size_t(-1));
    for (size_t i = 0; i < spots.size(); ++i) {
        size_t &slot = index[root(parent, i)];
        if (slot == size_t(-1)) {
            slot = blobs.size();
            blobs.emplace_back();
        }
        blobs[slot].push_back(spots[i]);
    }
    return blobs;
}

// The parts of a large blob that remain once long horizontal and vertical lines, of the
// marker's colour or another, are taken as background. The blob is looked at tile by tile, so
// an axis around the whole plot costs no more than its own pixels.
std::vector<Shape> withoutLines(const Shape &s, const QImage &band, const FoundMarker &sample,
                                int tolerance, const Reference &r) {
    constexpr int kTile = 128;
    const int length = lineLengthFor(sample);
    std::vector<Spot> spots = s.spots;
    std::sort(spots.begin(), spots.end(), [](const Spot &a, const Spot &b) {
        return std::make_pair(a.y / kTile, a.x / kTile) < std::make_pair(b.y / kTile, b.x / kTile);
    });
    std::vector<Spot> kept;
    for (size_t from = 0; from < spots.size();) {
        const QPoint tile(spots[from].x / kTile, spots[from].y / kTile);
        size_t to = from;
        while (to < spots.size() && QPoint(spots[to].x / kTile, spots[to].y / kTile) == tile)
            ++to;
        // Lines through the blob's pixels in this tile show within a line's length of them:
        // a marker-sized blob needs no more than that around it, an axis the whole tile.
        int x0 = spots[from].x, x1 = x0, y0 = spots[from].y, y1 = y0;
        for (size_t k = from; k < to; ++k) {
            x0 = std::min(x0, spots[k].x);
            x1 = std::max(x1, spots[k].x);
            y0 = std::min(y0, spots[k].y);
            y1 = std::max(y1, spots[k].y);
        }
        const QRect window = QRect(tile * kTile, QSize(kTile, kTile))
                                 .intersected(QRect(QPoint(x0, y0), QPoint(x1, y1)))
                                 .adjusted(-length, -length, length, length)
                                 .intersected(band.rect());
        const CoverageMap map =
            markerCoverage(band, window, sample.colour, sample.background, tolerance, length);
        for (size_t k = from; k < to; ++k) {
            const Spot &p = spots[k];
            const size_t i =
                size_t(p.y - window.top()) * size_t(map.width) + size_t(p.x - window.left());
            if (map.values[i] >= kBody && !map.hidden[i])
                kept.push_back({p.x, p.y, map.values[i]});
        }
        from = to;
    }
    // Row by row again, as blobsOf takes them.
    std::sort(kept.begin(), kept.end(), [](const Spot &a, const Spot &b) {
        return std::make_pair(a.y, a.x) < std::make_pair(b.y, b.x);
    });
    std::vector<Shape> parts;
    for (std::vector<Spot> &blob : blobsOf(kept)) {
        const Shape part = shapeOf(std::move(blob));
        split(part, r, 3, parts);
    }
    return parts;
}

// Joins pieces that lie within a marker's reach of each other: what a line of the marker's
// colour or noise cut apart.
std::vector<Shape> joined(std::vector<Shape> pieces, double reach) {
    std::sort(pieces.begin(), pieces.end(),
              [](const Shape &a, const Shape &b) { return a.centre.x() < b.centre.x(); });
    std::vector<size_t> parent(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        parent[i] = i;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1;
             j < pieces.size() && pieces[j].centre.x() - pieces[i].centre.x() <= reach; ++j) {
            const QPointF d = pieces[i].centre - pieces[j].centre;
            if (QPointF::dotProduct(d, d) <= reach * reach)
                parent[root(parent, j)] = root(parent, i);
        }
    std::vector<std::vector<Spot>> groups(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<Spot> &group = groups[root(parent, i)];
        group.insert(group.end(), pieces[i].spots.begin(), pieces[i].spots.end());
    }
    std::vector<Shape> out;
    for (std::vector<Spot> &group : groups)
        if (!group.empty())
            out.push_back(shapeOf(std::move(group)));
    return out;
}

} // namespace

int lineLengthFor(const FoundMarker &sample) {
    // Longer than two overlapping markers in a row and than a marker twice as large.
    const double across = std::max(sample.extent.width(), sample.extent.height());
    return std::max(12, int(std::ceil(3 * across)) + 4);
}

std::vector<QPointF> markerCandidates(const QImage &band, QPoint origin, const FoundMarker &sample,
                                      int tolerance, int top, int bottom) {
    std::vector<QPointF> out;
    if (band.isNull() || sample.bodyInk <= 0)
        return out;
    const Reference ref{sample.bodyInk, std::max(sample.extent.width(), sample.extent.height()),
                        sample.spread, sample.reach};
    const int w = band.width(), h = band.height();

    // Body pixels: at least kBody of the marker's colour over the paper, no other colour.
    const int pr = qRed(sample.background), pg = qGreen(sample.background),
              pb = qBlue(sample.background);
    const int vr = qRed(sample.colour) - pr, vg = qGreen(sample.colour) - pg,
              vb = qBlue(sample.colour) - pb;
    const int64_t vv = int64_t(vr) * vr + int64_t(vg) * vg + int64_t(vb) * vb;
    if (vv < 24 * 24)
        return out;
    // Within 32 bits: a channel difference times another stays below 2^16, three of them
    // below 2^18.
    const int least = int(std::ceil(double(kBody) * double(vv)));
    const int64_t tolerance2vv = int64_t(tolerance) * tolerance * vv;
    const QRgb paper = sample.background & 0xffffffu;
    std::vector<Spot> spots;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(band.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            // Most of a chart is bare paper.
            if ((p & 0xffffffu) == paper)
                continue;
            const int dr = qRed(p) - pr, dg = qGreen(p) - pg, db = qBlue(p) - pb;
            const int dot = dr * vr + dg * vg + db * vb;
            if (dot < least)
                continue;
            const int64_t dd = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
            if (dd * vv - int64_t(dot) * dot > tolerance2vv)
                continue;
            spots.push_back({x, y, float(std::min<int64_t>(dot, 2 * vv)) / float(vv)});
        }
    }

    std::vector<Shape> markers, pieces;
    for (std::vector<Spot> &blob : blobsOf(spots)) {
        const Shape s = shapeOf(std::move(blob));
        std::vector<Shape> parts;
        if (looksLarge(s, ref))
            parts = withoutLines(s, band, sample, tolerance, ref);
        else
            split(s, ref, 3, parts);
        for (Shape &part : parts)
            (part.ink >= 0.6 * ref.ink ? markers : pieces).push_back(std::move(part));
    }
    // A piece beside a whole marker is part of it.
    std::vector<QPointF> whole;
    for (const Shape &m : markers)
        whole.push_back(m.centre);
    std::sort(whole.begin(), whole.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    for (Shape &piece : joined(std::move(pieces), ref.reach)) {
        if (piece.ink < 0.35 * ref.ink)
            continue;
        bool apart = true;
        for (auto it = std::lower_bound(whole.begin(), whole.end(), piece.centre.x() - ref.reach,
                                        [](QPointF c, double x) { return c.x() < x; });
             it != whole.end() && it->x() <= piece.centre.x() + ref.reach && apart; ++it)
            apart =
                QPointF::dotProduct(*it - piece.centre, *it - piece.centre) > ref.reach * ref.reach;
        if (apart)
            markers.push_back(std::move(piece));
    }
    for (const Shape &m : markers) {
        const QPointF at = m.centre + QPointF(origin);
        if (at.y() >= top && at.y() < bottom)
            out.push_back(at);
    }
    return out;
}

} // namespace qm
