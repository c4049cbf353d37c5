#include "accuracy_chart.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace bench {

DrawnChart paintAccuracyChart(QPainter &p, QSize size, int markers, double degrees) {
    DrawnChart chart;
    p.save();
    // QPainter turns clockwise on screen for a positive angle; the level angle counts the other
    // way.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-degrees);
    p.translate(-size.width() / 2.0, -size.height() / 2.0);
    const double s = size.width() / 800.0;
    const QPointF origin(80 * s + 0.3, 520 * s + 0.6);
    chart.xAxis = QLineF(origin, QPointF(760 * s, origin.y()));
    p.setPen(QPen(Qt::black, std::max(1.0, s)));
    p.drawLine(chart.xAxis);
    p.drawLine(origin, QPointF(origin.x(), 40 * s));
    p.setPen(Qt::NoPen);
    QRandomGenerator random(size.width());
    auto dot = [&](QPointF c, double diameter, QColor colour) {
        p.setBrush(colour);
        p.drawEllipse(c, diameter / 2, diameter / 2);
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

DrawnChart drawAccuracyChart(QSize size, int markers, double degrees) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawnChart chart = paintAccuracyChart(p, size, markers, degrees);
    p.end();
    chart.image = image;
    return chart;
}

} // namespace bench
