#include "accuracy_chart.h"

#include "exact_drawing.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

namespace {

// The axes' centre lines before the turn, and their pen's width.
struct Axes {
    QLineF x, y;
    double width = 1;
};

Axes axesOf(QSize size) {
    const double s = size.width() / 800.0;
    const QPointF origin(80 * s + 0.3, 520 * s + 0.6);
    return {QLineF(origin, QPointF(760 * s, origin.y())),
            QLineF(origin, QPointF(origin.x(), 40 * s)), std::max(1.0, s)};
}

// The chart's turn by `degrees` about the picture's centre, as qm::LevelTurn has it: QPainter
// turns clockwise on screen for a positive angle, the level angle counts the other way.
QTransform turnOf(QSize size, double degrees) {
    QTransform turn;
    turn.translate(size.width() / 2.0, size.height() / 2.0);
    turn.rotate(-degrees);
    turn.translate(-size.width() / 2.0, -size.height() / 2.0);
    return turn;
}

// A dot of the chart, where it lies before the turn.
struct Dot {
    QPointF centre;
    double diameter;
    QColor colour;
};

// Paints the chart with `p`; with `dots` set, the axes and dots are left to the caller, which
// gets the dots there.
DrawnChart paint(QPainter &p, QSize size, int markers, double degrees, quint32 layout,
                 std::vector<Dot> *dots = nullptr) {
    DrawnChart chart;
    p.save();
    p.setTransform(turnOf(size, degrees), true);
    const double s = size.width() / 800.0;
    const Axes lines = axesOf(size);
    const QPointF origin = lines.x.p1();
    chart.xAxis = lines.x;
    if (!dots) {
        p.setPen(QPen(Qt::black, lines.width));
        p.drawLine(lines.x);
        p.drawLine(lines.y);
    }
    p.setPen(Qt::NoPen);
    QRandomGenerator random(layout ? layout : quint32(size.width()));
    auto dot = [&](QPointF c, double diameter, QColor colour) {
        if (dots) {
            dots->push_back({c, diameter, colour});
        } else {
            p.setBrush(colour);
            p.drawEllipse(c, diameter / 2, diameter / 2);
        }
        chart.centres << c;
    };
    // Axis ends beside the axes, so the axis line does not join the dot.
    dot(QPointF(origin.x() - 14.37, 60 * s + 0.41), 5, Qt::black);
    dot(QPointF(740 * s + 0.77, origin.y() + 14.21), 5, Qt::black);
    const QColor colours[] = {QColor(200, 0, 0), QColor(0, 0, 190), QColor(0, 120, 0),
                              QColor(30, 30, 30)};
    // Markers apart from each other: touching markers are one blob to snapping.
    for (int i = 0; i < markers;) {
        const QPointF c((120 + random.bounded(600.0)) * s, (60 + random.bounded(420.0)) * s);
        const bool apart = std::all_of(chart.centres.begin(), chart.centres.end(), [&](QPointF o) {
            return std::hypot(o.x() - c.x(), o.y() - c.y()) >= 16;
        });
        if (!apart)
            continue;
        dot(c, 5 + random.bounded(4.0), colours[i % 4]);
        ++i;
    }
    p.restore();
    return chart;
}

} // namespace

DrawnChart paintAccuracyChart(QPainter &p, QSize size, int markers, double degrees) {
    return paint(p, size, markers, degrees, 0);
}

DrawnChart drawAccuracyChart(QSize size, int markers, double degrees, Drawing drawing,
                             quint32 layout) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    std::vector<Dot> dots;
    DrawnChart chart =
        paint(p, size, markers, degrees, layout, drawing == Drawing::Exact ? &dots : nullptr);
    p.end();
    if (drawing == Drawing::Exact) {
        const QTransform turn = turnOf(size, degrees);
        const Axes axes = axesOf(size);
        for (const QLineF &axis : {axes.x, axes.y})
            exact_drawing::drawLine(image, turn.map(axis), axes.width, Qt::black, true);
        for (const Dot &d : dots)
            exact_drawing::drawDot(image, turn.map(d.centre), d.diameter, d.colour);
    }
    chart.image = image;
    return chart;
}

} // namespace bench
