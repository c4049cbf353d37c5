#pragma once

// Charts as a plotting program draws them, turned as a crooked scan is, with their axes' true
// places: for the levelling tests and the levelling benchmark.

#include "exact_drawing.h"
#include "levelling/level_turn.h"

#include <QBuffer>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

namespace turned_chart {

struct Chart {
    QImage image;
    double degrees = 0; // the chart's turn, as qm::LevelTurn has it
    // The axes' centre lines before the turn (in the levelled picture) and in the picture.
    QLineF xAxisLevel, yAxisLevel;
    QLineF xAxis, yAxis;
};

inline QLineF turned(const qm::LevelTurn &turn, const QLineF &line) {
    return QLineF(turn.toOriginal(line.p1()), turn.toOriginal(line.p2()));
}

// A chart of `size` (axes with ticks and labels, a light grid, a frame, a curve with markers,
// a legend and a title) turned by `degrees` about the picture's centre, on white paper.
inline Chart drawChart(QSize size, double degrees) {
    const double w = size.width(), h = size.height();
    const double left = 0.11 * w, right = 0.95 * w, top = 0.09 * h, bottom = 0.87 * h;
    const double axisPen = std::max(1.0, std::round(w / 1500));
    Chart chart;
    chart.degrees = degrees;
    chart.image = QImage(size, QImage::Format_RGB32);
    chart.image.fill(Qt::white);
    QPainter p(&chart.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // QPainter turns clockwise on screen for a positive angle.
    p.translate(w / 2, h / 2);
    p.rotate(-degrees);
    p.translate(-w / 2, -h / 2);

    const int ticksX = 10, ticksY = 8;
    p.setPen(QPen(QColor(205, 205, 205), std::max(1.0, axisPen / 2)));
    for (int i = 1; i < ticksX; ++i) {
        const double x = left + (right - left) * i / ticksX;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    for (int i = 1; i < ticksY; ++i) {
        const double y = bottom - (bottom - top) * i / ticksY;
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
    // Frame above and right, thinner than the axes.
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, axisPen / 2)));
    p.drawLine(QPointF(left, top), QPointF(right, top));
    p.drawLine(QPointF(right, top), QPointF(right, bottom));

    // The axes are drawn exactly below, once the painter is done; the ticks take their pen.
    QPen axis(Qt::black, axisPen);
    axis.setCapStyle(Qt::FlatCap);
    p.setPen(axis);
    chart.xAxisLevel = QLineF(left, bottom, right, bottom);
    chart.yAxisLevel = QLineF(left, bottom, left, top);
    const double tick = 0.012 * w;
    QFont font = p.font();
    font.setPixelSize(std::max(9, int(h / 42)));
    p.setFont(font);
    for (int i = 0; i <= ticksX; ++i) {
        const double x = left + (right - left) * i / ticksX;
        p.drawLine(QPointF(x, bottom), QPointF(x, bottom + tick));
        p.drawText(QRectF(x - 60 * w / 1600, bottom + tick * 1.3, 120 * w / 1600, h / 30),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(i * 0.5, 'f', 1));
    }
    for (int i = 0; i <= ticksY; ++i) {
        const double y = bottom - (bottom - top) * i / ticksY;
        p.drawLine(QPointF(left - tick, y), QPointF(left, y));
        p.drawText(QRectF(0, y - h / 60, left - tick * 1.4, h / 30),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(i * 25));
    }
    font.setPixelSize(std::max(10, int(h / 32)));
    p.setFont(font);
    p.drawText(QRectF(left, bottom + h * 0.07, right - left, h / 20), Qt::AlignHCenter,
               QStringLiteral("Time in seconds"));
    p.drawText(QRectF(left, h * 0.015, right - left, h / 20), Qt::AlignHCenter,
               QStringLiteral("Measured response of the sample"));

    // A curve that starts on the X axis, with markers at its data points.
    QPainterPath curve;
    std::vector<QPointF> points;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double v = 0.5 * (1 - std::exp(-4 * t)) + 0.15 * std::sin(9 * t) * t;
        const QPointF q(left + (right - left) * t, bottom - (bottom - top) * v);
        if (i == 0)
            curve.moveTo(q);
        else
            curve.lineTo(q);
        if (i % 5 == 0)
            points.push_back(q);
    }
    p.setPen(QPen(QColor(20, 60, 200), std::max(1.5, axisPen)));
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    for (const QPointF &q : points)
        p.drawEllipse(q, 0.004 * w, 0.004 * w);

    // Legend
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    const QRectF legend(right - 0.25 * w, top + 0.03 * h, 0.22 * w, 0.07 * h);
    p.drawRect(legend);
    font.setPixelSize(std::max(9, int(h / 45)));
    p.setFont(font);
    p.drawText(legend.adjusted(0.05 * w, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Sample A"));
    p.setPen(QPen(QColor(20, 60, 200), std::max(1.5, axisPen)));
    p.drawLine(QPointF(legend.left() + 0.01 * w, legend.center().y()),
               QPointF(legend.left() + 0.04 * w, legend.center().y()));
    p.end();

    const qm::LevelTurn turn(size, degrees);
    chart.xAxis = turned(turn, chart.xAxisLevel);
    chart.yAxis = turned(turn, chart.yAxisLevel);
    exact_drawing::drawLine(chart.image, chart.xAxis, axisPen, Qt::black);
    exact_drawing::drawLine(chart.image, chart.yAxis, axisPen, Qt::black);
    return chart;
}

// A scan's softness and grain, saved as JPEG: Gaussian blur, noise, then the given quality. The
// JPEG file's bytes.
inline QByteArray scannedJpeg(const QImage &image, double blur, double noise, int quality,
                              quint32 seed = 7) {
    const int radius = int(std::ceil(3 * blur));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (blur * blur)));
    for (float &k : kernel)
        k /= sum;
    const int w = image.width(), h = image.height();
    std::vector<float> a(size_t(w) * h * 3), b(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            float *o = &a[(size_t(y) * w + x) * 3];
            o[0] = float(qRed(p));
            o[1] = float(qGreen(p));
            o[2] = float(qBlue(p));
        }
    const auto pass = [&](const std::vector<float> &from, std::vector<float> &to, bool across) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    float s = 0;
                    for (int i = -radius; i <= radius; ++i) {
                        const int xx = across ? std::clamp(x + i, 0, w - 1) : x;
                        const int yy = across ? y : std::clamp(y + i, 0, h - 1);
                        s += kernel[size_t(i + radius)] * from[(size_t(yy) * w + xx) * 3 + c];
                    }
                    to[(size_t(y) * w + x) * 3 + c] = s;
                }
    };
    pass(a, b, true);
    pass(b, a, false);
    QRandomGenerator random(seed);
    QImage grainy(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float *v = &a[(size_t(y) * w + x) * 3];
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                // Box-Muller from two uniform numbers.
                const double u1 = std::max(1e-12, random.generateDouble());
                const double u2 = random.generateDouble();
                const double g = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
                rgb[c] = std::clamp(int(std::lround(v[c] + noise * g)), 0, 255);
            }
            grainy.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    grainy.save(&buffer, "JPEG", quality);
    return bytes;
}

// The same, decoded again.
inline QImage scanned(const QImage &image, double blur, double noise, int quality,
                      quint32 seed = 7) {
    return QImage::fromData(scannedJpeg(image, blur, noise, quality, seed), "JPEG")
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace turned_chart
