#include "common/ui/drawing_kit.h"
#include "common/ui/drawings.h"

#include <QTransform>

namespace qm::drawings {
using namespace kit;

namespace {

// Proportions of the size arrows.
constexpr qreal kHead = 5;
constexpr qreal kWing = 4.5;
constexpr qreal kShaft = 1.5;

// Pointer pictures are dark shapes with a white rim, as the platform's pointers, so they read on
// any ground.
void drawPointerShape(QPainter &p, const QPainterPath &shape, const QColor &fill = Qt::white,
                      const QColor &rim = kOutline) {
    p.save();
    p.setBrush(fill);
    p.setPen(QPen(rim, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(shape);
    p.restore();
}

// Dark strokes on a white halo.
void drawHaloLines(QPainter &p, const QPainterPath &lines, qreal width) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::SquareCap));
    p.drawPath(lines);
    p.setPen(QPen(kOutline, width, Qt::SolidLine, Qt::SquareCap));
    p.drawPath(lines);
    p.restore();
}

// An arrow from -length/2 to +length/2 along x, with a head at the end (and at the start too
// when twoHeads), turned by angle degrees round centre.
QPainterPath sizeArrow(QPointF centre, qreal length, qreal angle, bool twoHeads) {
    const qreal half = length / 2;
    QPolygonF poly;
    poly << QPointF(half, 0) << QPointF(half - kHead, -kWing) << QPointF(half - kHead, -kShaft);
    if (twoHeads)
        poly << QPointF(-half + kHead, -kShaft) << QPointF(-half + kHead, -kWing)
             << QPointF(-half, 0) << QPointF(-half + kHead, kWing)
             << QPointF(-half + kHead, kShaft);
    else
        poly << QPointF(-half, -kShaft) << QPointF(-half, kShaft);
    poly << QPointF(half - kHead, kShaft) << QPointF(half - kHead, kWing);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    QPainterPath path;
    path.addPolygon(t.map(poly));
    path.closeSubpath();
    return path;
}

// Four arrows from one centre: one arm after the other, going round.
QPainterPath fourWayArrow(QPointF centre, qreal length) {
    const qreal half = length / 2;
    const QPolygonF arm({{kShaft, -kShaft},
                         {half - kHead, -kShaft},
                         {half - kHead, -kWing},
                         {half, 0},
                         {half - kHead, kWing},
                         {half - kHead, kShaft}});
    QPolygonF poly;
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(90 * k);
        poly << t.map(arm);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

void drawHourglass(QPainter &p, QRectF box) {
    const qreal bar = std::max(1.5, box.height() / 8);
    QPainterPath glass;
    glass.moveTo(box.left() + 1, box.top() + bar);
    glass.lineTo(box.right() - 1, box.top() + bar);
    glass.lineTo(box.center().x() + 0.8, box.center().y());
    glass.lineTo(box.right() - 1, box.bottom() - bar);
    glass.lineTo(box.left() + 1, box.bottom() - bar);
    glass.lineTo(box.center().x() - 0.8, box.center().y());
    glass.closeSubpath();
    drawPointerShape(p, glass, QColor(0xf2, 0xd2, 0x7a));
    p.fillRect(QRectF(box.left(), box.top(), box.width(), bar), kOutline);
    p.fillRect(QRectF(box.left(), box.bottom() - bar, box.width(), bar), kOutline);
}

// The small square in a square, centred on centre.
void drawIconShape(QPainter &p, QPointF centre, qreal outer, qreal inner) {
    QPainterPath frame;
    frame.addRect(QRectF(centre.x() - outer / 2, centre.y() - outer / 2, outer, outer));
    drawHaloLines(p, frame, 1);
    p.save();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(kOutline);
    p.drawRect(QRectF(centre.x() - inner / 2, centre.y() - inner / 2, inner, inner));
    p.restore();
}

} // namespace

QPixmap cursorIconShape(qreal dpr) {
    Canvas c(QSize(kCursorSize, kCursorSize), dpr);
    drawIconShape(c.painter(), QPointF(kCursorIconHotSpot) + QPointF(0.5, 0.5), 18, 6);
    return c.finish();
}

QPixmap cursorPreview(int pointerNumber, qreal dpr) {
    Canvas c(QSize(kCursorPreviewSize, kCursorPreviewSize), dpr);
    QPainter &p = c.painter();
    const QPointF mid(12.5, 12.5);
    switch (pointerNumber) {
    case 1: // arrow
        drawPointerArrow(p, QPointF(7.5, 3.5), 17);
        break;
    case 2: { // cross-hair
        QPainterPath cross;
        cross.moveTo(12.5, 2);
        cross.lineTo(12.5, 23);
        cross.moveTo(2, 12.5);
        cross.lineTo(23, 12.5);
        drawHaloLines(p, cross, 1);
        break;
    }
    case 3: { // I-beam
        QPainterPath beam;
        beam.moveTo(9.5, 3.5);
        beam.lineTo(15.5, 3.5);
        beam.moveTo(12.5, 3.5);
        beam.lineTo(12.5, 21.5);
        beam.moveTo(9.5, 21.5);
        beam.lineTo(15.5, 21.5);
        drawHaloLines(p, beam, 1);
        break;
    }
    case 4:
        drawIconShape(p, mid, 14, 4);
        break;
    case 5:
    case 15: // four-pointed size arrow, size-all: dark on a white rim, as its arms are short
        drawPointerShape(p, fourWayArrow(mid, 21), kOutline, Qt::white);
        break;
    case 6: // north-east to south-west
        drawPointerShape(p, sizeArrow(mid, 20, -45, true));
        break;
    case 7: // north to south
        drawPointerShape(p, sizeArrow(mid, 20, 90, true));
        break;
    case 8: // north-west to south-east
        drawPointerShape(p, sizeArrow(mid, 20, 45, true));
        break;
    case 9: // west to east
        drawPointerShape(p, sizeArrow(mid, 20, 0, true));
        break;
    case 10: // up arrow
        drawPointerShape(p, sizeArrow(mid, 20, -90, false));
        break;
    case 11:
        drawHourglass(p, QRectF(6.5, 2.5, 12, 20));
        break;
    case 12: { // no-drop sign
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 5));
        p.drawEllipse(mid, 8, 8);
        p.setPen(QPen(kRed, 3));
        p.drawEllipse(mid, 8, 8);
        p.drawLine(mid + QPointF(-5.7, -5.7), mid + QPointF(5.7, 5.7));
        break;
    }
    case 13: // arrow with hourglass
        drawPointerArrow(p, QPointF(3.5, 2.5), 15);
        drawHourglass(p, QRectF(13.5, 11.5, 8, 11));
        break;
    case 14: // arrow with question mark
        drawPointerArrow(p, QPointF(3.5, 2.5), 15);
        drawCentredText(p, QPointF(17.5, 16), QStringLiteral("?"), boldFont(11), kAccent);
        break;
    default:
        break;
    }
    return c.finish();
}

} // namespace qm::drawings
