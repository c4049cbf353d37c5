/*
 * Shared drawing tools: Canvas owns a transparent pixmap sized for a device pixel ratio plus a
 * painter already active on it, and the free functions draw onto any painter in logical
 * coordinates using the header's palette. The call order is: construct a Canvas, draw through
 * painter() with these helpers, then call finish() to end painting and get the pixmap.
 */
#include "common/ui/drawing_kit.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QLinearGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace qm::drawings::kit {

// A ratio of zero or less counts as 1. The device size is the logical size times the ratio,
// rounded: 24×24 at 1.5 gives 36×36 pixels.
Canvas::Canvas(QSize logical, qreal dpr)
    : m_pixmap(QSize(qRound(logical.width() * (dpr > 0 ? dpr : 1.0)),
                     qRound(logical.height() * (dpr > 0 ? dpr : 1.0)))) {
    // Setting the ratio on the pixmap lets the painter work in logical units while filling every
    // device pixel.
    m_pixmap.setDevicePixelRatio(dpr > 0 ? dpr : 1.0);
    // Filled before begin(), while no painter is active on the pixmap.
    m_pixmap.fill(Qt::transparent);
    m_painter.begin(&m_pixmap);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPixmap Canvas::finish() {
    // Ending the painter flushes all drawing into the pixmap; no painting may follow.
    m_painter.end();
    return m_pixmap;
}

QFont boldFont(qreal pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // Rounded and kept at least 1, so 6.5 gives 7 and 0.3 gives 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

void drawCentredText(QPainter &p, QPointF centre, const QString &text, const QFont &font,
                     const QColor &color) {
    // Centre the ink, not the line box, so digits and capitals sit optically in the middle.
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    p.save();
    p.setFont(font);
    p.setPen(color);
    p.drawText(centre - ink.center(), text);
    p.restore();
}

QPainterPath roundedPolygon(const QList<QPointF> &points, qreal radius) {
    // Cubic corners with the usual 0.55 handle give a near-circular arc for right angles.
    constexpr qreal kHandle = 0.5523;
    QPainterPath path;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Indices wrap, so the first point's previous neighbour is the last point.
        const QPointF prev = points[(i + n - 1) % n];
        const QPointF cur = points[i];
        const QPointF next = points[(i + 1) % n];
        const QLineF in(cur, prev);
        const QLineF out(cur, next);
        // The radius is capped at half of each adjacent edge so neighbouring corners never
        // overlap: radius 5 beside a 6-long edge gives 3.
        const qreal r = std::min({radius, in.length() / 2, out.length() / 2});
        const QPointF a = in.pointAt(r / in.length());
        const QPointF b = out.pointAt(r / out.length());
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        // Each corner runs from a on the incoming edge to b on the outgoing edge, with its handles
        // pulled 0.5523 of the way toward the sharp corner.
        path.cubicTo(a + (cur - a) * kHandle, b + (cur - b) * kHandle, b);
    }
    path.closeSubpath();
    return path;
}

QPainterPath arrowHead(QPointF tip, qreal angleDegrees, qreal length, qreal width) {
    QPainterPath head;
    // The head is built pointing right with its tip at the origin, a notch at 0.8 of its length,
    // then rotated and moved onto tip.
    head.moveTo(0, 0);
    head.lineTo(-length, -width / 2);
    head.lineTo(-length * 0.8, 0);
    head.lineTo(-length, width / 2);
    head.closeSubpath();
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angleDegrees);
    return t.map(head);
}

void drawKeyCap(QPainter &p, const std::function<QPainterPath(const QMarginsF &)> &shape) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // Three layers: a shadow, a body with a thicker bottom margin, and a face inset further (5.5
    // at the bottom) so a rim shows below it.
    p.drawPath(shape(QMarginsF(0.5, 1.5, 0.5, 0))); // soft shadow one pixel below

    const QPainterPath body = shape(QMarginsF(0.5, 0.5, 0.5, 1.5));
    const QRectF bodyBox = body.boundingRect();
    QLinearGradient rim(bodyBox.topLeft(), bodyBox.bottomLeft());
    rim.setColorAt(0, QColor(0xe4, 0xe9, 0xee));
    rim.setColorAt(1, kCapRim.darker(108));
    p.setBrush(rim);
    p.setPen(QPen(kOutline, 1));
    p.drawPath(body);

    const QPainterPath face = shape(QMarginsF(3.5, 2.5, 3.5, 5.5));
    const QRectF faceBox = face.boundingRect();
    QLinearGradient top(faceBox.topLeft(), faceBox.bottomLeft());
    top.setColorAt(0, Qt::white);
    top.setColorAt(0.6, kCap);
    top.setColorAt(1, QColor(0xe6, 0xea, 0xef));
    p.setBrush(top);
    p.setPen(QPen(QColor(0xb9, 0xc3, 0xce), 1));
    p.drawPath(face);
    p.restore();
}

void drawPointerArrow(QPainter &p, QPointF tip, qreal height) {
    // The classic arrow, 18.5 units high.
    static const QList<QPointF> kShape = {{0, 0},      {0, 15.5},   {3.8, 12},   {6.6, 18.5},
                                          {9.2, 17.4}, {6.5, 11.2}, {11.2, 11.2}};
    // The shape's tip is at (0, 0), so scaling keeps it on tip: height 11 gives s ≈ 0.595.
    const qreal s = height / 18.5;
    QPolygonF poly;
    for (const QPointF &pt : kShape)
        poly << tip + pt * s;
    p.save();
    p.setBrush(Qt::white);
    p.setPen(
        QPen(kOutline, std::max(1.0, height / 16), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(poly);
    p.restore();
}

void drawCard(QPainter &p, QSizeF size, qreal gridStep) {
    // Inset by half a pixel so the 1-pixel border lies on pixel centres.
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath card;
    card.addRoundedRect(box, 8, 8);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(card);
    p.setClipPath(card);
    p.setPen(QPen(kGrid, 1));
    // Lines sit on half pixels and the clip keeps them inside the rounded corners; width 140, step
    // 20 gives x = 20.5, 40.5 … 120.5.
    for (qreal x = gridStep + 0.5; x < size.width() - 1; x += gridStep)
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    // Horizontal lines are counted up from the bottom edge, so the grid lines up with the bottom
    // edge.
    for (qreal y = size.height() - gridStep - 0.5; y > 1; y -= gridStep)
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCardBorder, 1));
    p.drawPath(card);
    p.restore();
}

void drawAxis(QPainter &p, QPointF a, QPointF b, const QColor &color, qreal width, qreal tick) {
    // Equal extents, including a == b, count as vertical.
    const bool horizontal = std::abs(b.y() - a.y()) < std::abs(b.x() - a.x());
    const qreal h = width / 2;
    QRectF bar;
    QRectF end;
    if (horizontal) {
        // The bar follows a's line and reaches half a width past both ends; the end tick is
        // centred on b, so a tick of 0 leaves the end bare.
        bar = QRectF(QPointF(std::min(a.x(), b.x()) - h, a.y() - h),
                     QPointF(std::max(a.x(), b.x()) + h, a.y() + h));
        end = QRectF(b.x() - h, b.y() - tick / 2, width, tick);
    } else {
        bar = QRectF(QPointF(a.x() - h, std::min(a.y(), b.y()) - h),
                     QPointF(a.x() + h, std::max(a.y(), b.y()) + h));
        end = QRectF(b.x() - tick / 2, b.y() - h, tick, width);
    }
    p.fillRect(bar, color);
    p.fillRect(end, color);
}

} // namespace qm::drawings::kit
