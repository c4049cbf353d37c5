#pragma once

// Charts with curves of exactly known centre lines, drawn anti-aliased with QPainter, and the
// measures of a traced curve against them. Shared by the curve tests and the accuracy program.

#include "calibration/plot_mapping.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

namespace charts {

enum class Kind { Sine, LogExponential, Dashed, CrossingOther, CrossingSame, Loop };

inline const char *kindName(Kind k) {
    switch (k) {
    case Kind::Sine:
        return "sine";
    case Kind::LogExponential:
        return "exponential, log Y";
    case Kind::Dashed:
        return "dashed";
    case Kind::CrossingOther:
        return "crossing other colour";
    case Kind::CrossingSame:
        return "crossing same colour";
    case Kind::Loop:
        return "closed loop";
    }
    return "";
}

struct CurveChart {
    QImage image;
    QPolygonF truth; // the clicked curve's centre line, densely
    bool closed = false;
    QPointF click;                          // where the user clicks, near the curve
    qm::PlotMapping mapping;                // the chart's axes
    std::vector<QPointF> crossings;         // errors within kNearCrossing of these do not count
    std::function<double(double)> function; // Y of X for curves that are functions
};

inline constexpr double kNearCrossing = 14;

// The plot's inner box in picture pixels for a picture of `size`.
inline QRectF plotBox(QSize size) {
    const double s = size.width() / 1000.0;
    return QRectF(80 * s, 50 * s, 860 * s, 0.85 * size.height() - 50 * s);
}

inline QPolygonF sampled(double t0, double t1, double step,
                         const std::function<QPointF(double)> &f) {
    QPolygonF p;
    const int n = std::max(2, int(std::ceil((t1 - t0) / step)));
    for (int i = 0; i <= n; ++i)
        p << f(t0 + (t1 - t0) * i / n);
    return p;
}

inline void stroke(QPainter &p, const QPolygonF &line, QColor colour, double width,
                   bool closed = false, QList<qreal> dashes = {}) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.addPolygon(line);
    if (closed)
        path.closeSubpath();
    p.drawPath(path);
}

// Crossings of two polylines (segment by segment).
inline std::vector<QPointF> crossingsOf(const QPolygonF &a, const QPolygonF &b) {
    std::vector<QPointF> out;
    for (int i = 1; i < a.size(); ++i)
        for (int j = 1; j < b.size(); ++j) {
            const QPointF p = a[i - 1], r = a[i] - a[i - 1], q = b[j - 1], s = b[j] - b[j - 1];
            const double d = r.x() * s.y() - r.y() * s.x();
            if (d == 0)
                continue;
            const QPointF qp = q - p;
            const double t = (qp.x() * s.y() - qp.y() * s.x()) / d;
            const double u = (qp.x() * r.y() - qp.y() * r.x()) / d;
            if (t >= 0 && t < 1 && u >= 0 && u < 1)
                out.push_back(p + t * r);
        }
    return out;
}

// A chart of `kind` with lines `width` pixels wide drawn by `p` (in pixels of a picture of
// `size`, on white paper), without its image.
inline CurveChart paintCurveChart(QPainter &p, Kind kind, double width, QSize size) {
    CurveChart c;
    const double s = size.width() / 1000.0;
    const QRectF box = plotBox(size);
    stroke(p, QPolygonF(box), Qt::black, std::max(1.0, s), true);

    // X from 0 to 10 across the box; Y from 0 to 10 up the box (log: 0.1 to 10000).
    const bool logY = kind == Kind::LogExponential;
    c.mapping = qm::PlotMapping(
        *qm::PlotMapping::axisFromValues(box.left(), 0, box.right(), 10, false),
        logY ? *qm::PlotMapping::axisFromValues(box.bottom(), 0.1, box.top(), 10000, true)
             : *qm::PlotMapping::axisFromValues(box.bottom(), 0, box.top(), 10, false));
    auto at = [&](double x, double y) { return *c.mapping.picture({x, y}); };
    const double fine = 0.05 / (86 * s); // X step of the drawn lines: 0.05 picture pixels
    const QColor red(200, 30, 30), blue(20, 60, 200), green(0, 130, 0);

    switch (kind) {
    case Kind::Sine:
    case Kind::CrossingOther:
    case Kind::CrossingSame: {
        c.function = [](double x) { return 5 + 3.2 * std::sin(2 * M_PI * x / 4.5 + 0.3); };
        c.truth = sampled(0.3, 9.7, fine, [&](double x) { return at(x, c.function(x)); });
        stroke(p, c.truth, red, width);
        if (kind != Kind::Sine) {
            const QPolygonF other =
                sampled(0.5, 9.5, 0.01, [&](double x) { return at(x, 1.2 + 0.75 * x); });
            stroke(p, other, kind == Kind::CrossingSame ? red : blue, width);
            c.crossings = crossingsOf(c.truth, other);
        }
        break;
    }
    case Kind::LogExponential: {
        c.function = [](double x) { return 0.5 + std::exp(0.8 * x); };
        c.truth = sampled(0.2, 9.8, fine, [&](double x) { return at(x, c.function(x)); });
        stroke(p, c.truth, blue, width);
        break;
    }
    case Kind::Dashed: {
        c.function = [](double x) { return 5 + 2 * std::sin(2 * M_PI * x / 8 + 1); };
        c.truth = sampled(0.3, 9.7, fine, [&](double x) { return at(x, c.function(x)); });
        // Dashes 12 pixels long with 6-pixel gaps (the pattern counts in pen widths).
        stroke(p, c.truth, green, width, false, {12 / width, 6 / width});
        break;
    }
    case Kind::Loop: {
        const QPointF centre = box.center();
        c.truth = sampled(0, 2 * M_PI, 0.1 / (300 * s), [&](double t) {
            return centre + QPointF(300 * s * std::cos(t), 180 * s * std::sin(t + 0.7));
        });
        c.truth.removeLast(); // the same point as the first
        c.closed = true;
        stroke(p, c.truth, red, width, true);
        break;
    }
    }
    // A click 0.6 pixels off the line, at 37 % of its length (away from the crossings).
    const QPointF on = c.truth[int(c.truth.size() * 0.37)];
    const QPointF next = c.truth[int(c.truth.size() * 0.37) + 1];
    const QPointF d = next - on;
    const double l = std::hypot(d.x(), d.y());
    c.click = on + QPointF(-d.y(), d.x()) * (0.6 / l);
    return c;
}

// A chart of `kind` with lines `width` pixels wide on a picture of `size`.
inline CurveChart drawCurveChart(Kind kind, double width, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    CurveChart c = paintCurveChart(p, kind, width, size);
    p.end();
    c.image = image;
    return c;
}

// The picture after a round trip through JPEG at `quality`.
inline QImage throughJpeg(const QImage &image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

struct Measure {
    double median = 0; // distance of the points from the true centre line, picture pixels
    double worst = 0;
    double coverage = 0; // share of the true line's length the points cover
    int counted = 0;     // points away from crossings
    int backwards = 0;   // steps against the true line's order (a loop's either way)
};

// Distances of `points` (in their order) from the chart's true line, away from crossings;
// consecutive points at most `spacing` · 3 apart along the line cover the stretch between.
inline Measure measure(const CurveChart &c, const std::vector<QPointF> &points, double spacing) {
    Measure m;
    const QPolygonF &t = c.truth;
    std::vector<double> arc(size_t(t.size()), 0);
    for (int i = 1; i < t.size(); ++i)
        arc[size_t(i)] =
            arc[size_t(i - 1)] + std::hypot(t[i].x() - t[i - 1].x(), t[i].y() - t[i - 1].y());
    const int segments = c.closed ? t.size() : t.size() - 1;
    const double total =
        arc.back() +
        (c.closed ? std::hypot(t.first().x() - t.last().x(), t.first().y() - t.last().y()) : 0);
    // Segments by cells of 8 pixels, so each point looks at the few near it.
    constexpr double kCell = 8;
    std::unordered_map<long long, std::vector<int>> cells;
    auto key = [](long long x, long long y) { return x * 1000003LL + y; };
    for (int i = 0; i < segments; ++i) {
        const QPointF a = t[i], b = t[(i + 1) % t.size()];
        for (long long x = (long long)std::floor(std::min(a.x(), b.x()) / kCell);
             x <= (long long)std::floor(std::max(a.x(), b.x()) / kCell); ++x)
            for (long long y = (long long)std::floor(std::min(a.y(), b.y()) / kCell);
                 y <= (long long)std::floor(std::max(a.y(), b.y()) / kCell); ++y)
                cells[key(x, y)].push_back(i);
    }
    std::vector<double> errors, along;
    for (const QPointF &q : points) {
        double best = 1e300, where = 0;
        const long long qx = (long long)std::floor(q.x() / kCell),
                        qy = (long long)std::floor(q.y() / kCell);
        for (int r = 1; r <= 64 && best > (r - 1) * kCell; r *= 2) {
            for (long long x = qx - r; x <= qx + r; ++x)
                for (long long y = qy - r; y <= qy + r; ++y) {
                    const auto found = cells.find(key(x, y));
                    if (found == cells.end())
                        continue;
                    for (const int i : found->second) {
                        const QPointF a = t[i], b = t[(i + 1) % t.size()], ab = b - a;
                        const double ll = ab.x() * ab.x() + ab.y() * ab.y();
                        const double f = std::clamp(
                            ll > 0 ? QPointF::dotProduct(q - a, ab) / ll : 0.0, 0.0, 1.0);
                        const QPointF foot = a + f * ab;
                        const double d = std::hypot(q.x() - foot.x(), q.y() - foot.y());
                        if (d < best) {
                            best = d;
                            where = arc[size_t(i)] + f * std::sqrt(ll);
                        }
                    }
                }
        }
        along.push_back(where);
        const bool nearCrossing =
            std::any_of(c.crossings.begin(), c.crossings.end(), [&](QPointF x) {
                return std::hypot(x.x() - q.x(), x.y() - q.y()) < kNearCrossing;
            });
        if (!nearCrossing)
            errors.push_back(best);
    }
    m.counted = int(errors.size());
    if (!errors.empty()) {
        std::sort(errors.begin(), errors.end());
        m.median = errors[errors.size() / 2];
        m.worst = errors.back();
    }
    double covered = 0;
    int forwards = 0;
    for (size_t i = 1; i < along.size(); ++i) {
        double step = along[i] - along[i - 1];
        if (c.closed && step < -total / 2)
            step += total;
        if (c.closed && step > total / 2)
            step -= total;
        if (step < 0)
            ++m.backwards;
        else if (step > 0)
            ++forwards;
        if (std::abs(step) <= 3 * spacing)
            covered += std::abs(step);
    }
    m.coverage = total > 0 ? covered / total : 0;
    // A loop may run either way round.
    if (c.closed)
        m.backwards = std::min(m.backwards, forwards);
    return m;
}

} // namespace charts
