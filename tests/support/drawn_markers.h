#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <cmath>

// Chart markers drawn with exactly known centres, for measuring how well markers are found.
namespace drawn {

// A white chart with one anti-aliased black dot 7 pixels across, centred at `dot`.
inline QImage chartWithDot(QSize size, QPointF dot) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(dot, 3.5, 3.5);
    p.end();
    return image;
}

enum class Kind { Disc, Ring, Square, Triangle, Diamond, Saltire, Plus, PixelSaltire, PixelPlus };

inline const char *nameOf(Kind k) {
    switch (k) {
    case Kind::Disc:
        return "filled circle";
    case Kind::Ring:
        return "open circle";
    case Kind::Square:
        return "square";
    case Kind::Triangle:
        return "triangle";
    case Kind::Diamond:
        return "diamond";
    case Kind::Saltire:
        return "x cross";
    case Kind::Plus:
        return "+ cross";
    case Kind::PixelSaltire:
        return "x cross 1 px";
    case Kind::PixelPlus:
        return "+ cross 1 px";
    }
    return "";
}

// Crosses 1 pixel wide without anti-aliasing, as some plotting programs draw them.
inline bool onWholePixels(Kind k) {
    return k == Kind::PixelSaltire || k == Kind::PixelPlus;
}

// The outline of a marker centred at `c`, `size` pixels across.
inline QPainterPath outlineOf(Kind kind, QPointF c, double size) {
    const double h = size / 2;
    QPainterPath path;
    switch (kind) {
    case Kind::Disc:
        path.addEllipse(c, h, h);
        break;
    case Kind::Ring:
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(c, h, h);
        path.addEllipse(c, h - 1, h - 1);
        break;
    case Kind::Square:
        path.addRect(QRectF(c.x() - h, c.y() - h, size, size));
        break;
    case Kind::Triangle:
        // Equilateral, `size` high, its centroid on the centre.
        for (int i = 0; i < 3; ++i) {
            const double a = (-90 + 120 * i) * M_PI / 180;
            const QPointF v = c + size / 1.5 * QPointF(std::cos(a), std::sin(a));
            i == 0 ? path.moveTo(v) : path.lineTo(v);
        }
        path.closeSubpath();
        break;
    case Kind::Diamond:
        path.moveTo(c + QPointF(0, -h));
        path.lineTo(c + QPointF(h, 0));
        path.lineTo(c + QPointF(0, h));
        path.lineTo(c + QPointF(-h, 0));
        path.closeSubpath();
        break;
    case Kind::Saltire:
    case Kind::Plus: {
        // Two bars 1.2 px wide.
        const double arm = kind == Kind::Saltire ? h * std::sqrt(2.0) : h;
        QPainterPath bar;
        bar.addRect(QRectF(-arm, -0.6, 2 * arm, 1.2));
        QTransform place;
        place.translate(c.x(), c.y());
        if (kind == Kind::Saltire)
            place.rotate(45);
        path = place.map(bar.united(QTransform().rotate(90).map(bar)));
        break;
    }
    default:
        break;
    }
    return path;
}

// Draws a marker centred at `c`, `size` pixels across, over what `image` shows, and returns
// its true centre. An anti-aliased marker is drawn 16 times larger and averaged down, so each
// pixel holds the share of it the marker covers: QPainter's own anti-aliasing puts a thin
// shape's ink up to 0.09 px off its centre. A marker on whole pixels is centred on the pixel
// holding `c`.
inline QPointF drawMarker(QImage &image, Kind kind, QPointF c, double size, QColor colour) {
    const QRgb rgb = colour.rgb();
    if (onWholePixels(kind)) {
        const QPoint at(int(std::floor(c.x())), int(std::floor(c.y())));
        const int arm = int(size - 1) / 2;
        for (int i = -arm; i <= arm; ++i) {
            if (kind == Kind::PixelSaltire) {
                image.setPixel(at.x() + i, at.y() + i, rgb);
                image.setPixel(at.x() + i, at.y() - i, rgb);
            } else {
                image.setPixel(at.x() + i, at.y(), rgb);
                image.setPixel(at.x(), at.y() + i, rgb);
            }
        }
        return QPointF(at.x() + 0.5, at.y() + 0.5);
    }
    constexpr int k = 16;
    const QPainterPath outline = outlineOf(kind, c, size);
    const QRect cover = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage fine(cover.size() * k, QImage::Format_Grayscale8);
    fine.fill(0);
    {
        QPainter p(&fine);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k, k);
        p.translate(-cover.topLeft());
        p.fillPath(outline, Qt::white);
    }
    for (int y = 0; y < cover.height(); ++y)
        for (int x = 0; x < cover.width(); ++x) {
            const QPoint at = cover.topLeft() + QPoint(x, y);
            if (!image.rect().contains(at))
                continue;
            int sum = 0;
            for (int fy = 0; fy < k; ++fy) {
                const uchar *line = fine.constScanLine(y * k + fy) + x * k;
                for (int fx = 0; fx < k; ++fx)
                    sum += line[fx];
            }
            const double a = sum / (255.0 * k * k);
            if (a <= 0)
                continue;
            const QRgb below = image.pixel(at);
            auto mix = [a](int over, int under) {
                return int(std::lround(a * over + (1 - a) * under));
            };
            image.setPixel(at, qRgba(mix(qRed(rgb), qRed(below)), mix(qGreen(rgb), qGreen(below)),
                                     mix(qBlue(rgb), qBlue(below)), qAlpha(below)));
        }
    return c;
}

} // namespace drawn
