#pragma once

// Lines and dots drawn with each pixel's exactly covered area. QPainter rounds a path's corners
// to 1/64 pixel, which tilts a long turned line by up to a few ten-thousandths of a degree and
// moves a small dot's centre by up to a hundredth of a pixel, differently at every turn: more
// than levelling and snapping measure to, so the charts that check them are drawn here.

#include <QImage>
#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace exact_drawing {

// The area of pixel (x, y), the square [x, x + 1) × [y, y + 1), that lies inside the convex
// polygon `shape` (corners in either order).
inline double coveredArea(int x, int y, const QPolygonF &shape) {
    std::vector<QPointF> piece = {QPointF(x, y), QPointF(x + 1, y), QPointF(x + 1, y + 1),
                                  QPointF(x, y + 1)};
    double orientation = 0;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QPointF a = shape[i], b = shape[(i + 1) % shape.size()];
        orientation += a.x() * b.y() - b.x() * a.y();
    }
    for (qsizetype e = 0; e < shape.size() && !piece.empty(); ++e) {
        const QPointF a = shape[e], b = shape[(e + 1) % shape.size()];
        const auto inside = [&](QPointF p) {
            const double side =
                (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
            return orientation > 0 ? side : -side;
        };
        std::vector<QPointF> kept;
        for (size_t i = 0; i < piece.size(); ++i) {
            const QPointF p = piece[i], q = piece[(i + 1) % piece.size()];
            const double sp = inside(p), sq = inside(q);
            if (sp >= 0)
                kept.push_back(p);
            if ((sp >= 0) != (sq >= 0))
                kept.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        piece = std::move(kept);
    }
    double area = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = piece[i], q = piece[(i + 1) % piece.size()];
        area += p.x() * q.y() - q.x() * p.y();
    }
    return std::fabs(area) / 2;
}

// `colour` laid over `pixel` with `cover` of it covered.
inline void blend(QRgb &pixel, QColor colour, double cover) {
    const double c = std::clamp(cover, 0.0, 1.0);
    if (c <= 0)
        return;
    const auto mix = [c](int under, int over) {
        return int(std::lround(under * (1 - c) + over * c));
    };
    pixel = qRgb(mix(qRed(pixel), colour.red()), mix(qGreen(pixel), colour.green()),
                 mix(qBlue(pixel), colour.blue()));
}

// Draws `line` `width` pixels wide in `colour` over what `image` (RGB32) shows, each pixel
// covered by its exact share; square ends reach half the width beyond the end points.
inline void drawLine(QImage &image, QLineF line, double width, QColor colour,
                     bool squareEnds = false) {
    if (line.length() <= 0 || width <= 0)
        return;
    const QPointF along = (line.p2() - line.p1()) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF h = across * (width / 2);
    const QPointF extra = squareEnds ? along * (width / 2) : QPointF();
    const QPolygonF shape({line.p1() - extra - h, line.p2() + extra - h, line.p2() + extra + h,
                           line.p1() - extra + h});
    const QRect bounds = shape.boundingRect().toAlignedRect().intersected(image.rect());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            // A pixel whose middle lies farther from the centre line than half the width and
            // half its diagonal is not touched.
            const QPointF m = QPointF(x + 0.5, y + 0.5) - line.p1();
            if (std::fabs(m.x() * across.x() + m.y() * across.y()) > width / 2 + 0.71)
                continue;
            blend(row[x], colour, coveredArea(x, y, shape));
        }
    }
}

// The area of pixel (x, y) inside the disc of `radius` about `centre`: the chord's overlap with
// the pixel's rows, integrated across the pixel at 256 places.
inline double discArea(int x, int y, QPointF centre, double radius) {
    const double nx = std::clamp(centre.x(), double(x), x + 1.0) - centre.x();
    const double ny = std::clamp(centre.y(), double(y), y + 1.0) - centre.y();
    if (nx * nx + ny * ny >= radius * radius)
        return 0;
    const double fx = std::max(std::fabs(x - centre.x()), std::fabs(x + 1 - centre.x()));
    const double fy = std::max(std::fabs(y - centre.y()), std::fabs(y + 1 - centre.y()));
    if (fx * fx + fy * fy <= radius * radius)
        return 1;
    constexpr int kSteps = 256;
    double area = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double dx = x + (i + 0.5) / kSteps - centre.x();
        if (std::fabs(dx) >= radius)
            continue;
        const double half = std::sqrt(radius * radius - dx * dx);
        area += std::max(0.0, std::min(y + 1.0, centre.y() + half) -
                                  std::max(double(y), centre.y() - half));
    }
    return area / kSteps;
}

// Draws a dot of `diameter` about `centre` in `colour` over what `image` (RGB32) shows.
inline void drawDot(QImage &image, QPointF centre, double diameter, QColor colour) {
    const double r = diameter / 2;
    const QRect bounds = QRectF(centre - QPointF(r, r), QSizeF(diameter, diameter))
                             .toAlignedRect()
                             .intersected(image.rect());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            blend(row[x], colour, discArea(x, y, centre, r));
    }
}

} // namespace exact_drawing
