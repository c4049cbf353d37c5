#include "common/ui/drawings.h"

#include "common/ui/drawing_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace qm::drawings {
using namespace kit;

namespace {

QPainterPath roundedRect(const QRectF &r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A blue ring round a click target.
void drawClickRing(QPainter &p, QPointF centre, qreal radius, qreal width) {
    QColor fill = kAccent;
    fill.setAlpha(36);
    p.save();
    p.setBrush(fill);
    p.setPen(QPen(kAccent, width));
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Point on a circle round centre; angle in degrees, counter-clockwise from the right as on paper.
QPointF onCircle(QPointF centre, qreal radius, qreal angleDegrees) {
    const qreal a = qDegreesToRadians(angleDegrees);
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// Dashed quarter arc from angle `from` to angle `to` with an arrow head at its end.
void drawSwingArc(QPainter &p, QPointF centre, qreal radius, qreal from, qreal to,
                  const QColor &color) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const qreal headLength = 10;
    // Stop the dashes short of the tip so the head ends the arc cleanly.
    const qreal trim = qRadiansToDegrees(headLength * 0.7 / radius) * (to > from ? 1 : -1);
    QPainterPath arc;
    arc.arcMoveTo(box, from);
    arc.arcTo(box, from, to - from - trim);
    p.save();
    QPen pen(color, 2, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({3, 2.5});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // Tangent at the end: perpendicular to the radius, in the direction of travel.
    const QPointF tip = onCircle(centre, radius, to);
    const qreal travel = to > from ? -to - 90 : -to + 90;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(arrowHead(tip, travel, headLength, 10));
    p.restore();
}

// The logo in a square of side `side` at the origin, in 97-unit coordinates scaled to fit. Line
// widths are whole device pixels and straight lines sit on the pixel grid, so small icons stay
// sharp; below 40 pixels the arrow heads and two of the points are left out.
void drawLogo(QPainter &p, qreal side, qreal dpr) {
    const qreal k = side / 97.0;
    const qreal d = k * dpr; // device pixels per unit
    const bool small = side < 40;
    const auto width = [d](qreal unitWidth, qreal minDevice) {
        return std::max(std::round(unitWidth * d), minDevice) / d;
    };
    const auto snap = [d](qreal u, qreal lineWidth) {
        return (std::round(u * d - lineWidth * d / 2) + lineWidth * d / 2) / d;
    };
    p.save();
    p.scale(k, k);

    const qreal border = width(1, 1);
    const QRectF square(border / 2, border / 2, 97 - border, 97 - border);
    QLinearGradient ground(square.topLeft(), square.bottomLeft());
    ground.setColorAt(0, kAccent.lighter(118));
    ground.setColorAt(1, kAccentDark);
    p.setBrush(ground);
    p.setPen(QPen(kAccentDark.darker(115), border));
    p.drawPath(roundedRect(square, 20));

    const qreal axisWidth = width(5, 2);
    const QPointF origin(snap(27, axisWidth), snap(small ? 72 : 70, axisWidth));
    const qreal xEnd = small ? 84 : 76;
    const qreal yEnd = small ? 14 : 21;
    const qreal headLength = 14;
    const qreal headWidth = 15;

    QPainterPath axes;
    axes.moveTo(14, origin.y());
    axes.lineTo(xEnd, origin.y());
    axes.moveTo(origin.x(), 83);
    axes.lineTo(origin.x(), yEnd);
    if (!small) {
        // A white rim so the red reads on the blue ground.
        p.setPen(QPen(Qt::white, axisWidth + 2 * width(1.5, 1), Qt::SolidLine, Qt::FlatCap));
        p.drawPath(axes);
    }
    p.setPen(QPen(kRed, axisWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(axes);

    if (!small) {
        p.setBrush(Qt::white);
        p.setPen(QPen(kRed.darker(120), width(1.5, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(
            arrowHead(QPointF(xEnd + headLength * 0.85, origin.y()), 0, headLength, headWidth));
        p.drawPath(
            arrowHead(QPointF(origin.x(), yEnd - headLength * 0.85), -90, headLength, headWidth));
    }

    const QList<QPointF> points = small ? QList<QPointF>{{50, 52}, {74, 32}}
                                        : QList<QPointF>{{41, 57}, {52, 47}, {63, 43}, {73, 30}};
    const qreal radius = std::max(small ? 7.5 : 5.0, 1.6 / k);
    if (!small) {
        QColor trend = Qt::white;
        trend.setAlpha(110);
        p.setPen(QPen(trend, width(1.5, 1)));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(points));
    }
    p.setBrush(Qt::white);
    p.setPen(small ? Qt::NoPen : QPen(kOutline, width(1.5, 1)));
    for (const QPointF &pt : points)
        p.drawEllipse(pt, radius, radius);
    p.restore();
}

} // namespace

QPixmap iconTwoClickAxes(qreal dpr) {
    Canvas c(kIconButtonSize, dpr);
    QPainter &p = c.painter();
    const QPointF origin(6, 18);
    const QPointF top(6, 5);
    const QPointF right(20.5, 18);
    drawAxis(p, origin, top, kRed, 2, 0);
    drawAxis(p, origin, right, kRed, 2, 0);
    drawClickRing(p, top, 3.5, 1.5);
    drawClickRing(p, right, 3.5, 1.5);
    drawPointerArrow(p, QPointF(12.5, 5.5), 11);
    return c.finish();
}

QPixmap iconHelp(qreal dpr) {
    Canvas c(kIconButtonSize, dpr);
    QPainter &p = c.painter();
    const QPointF disc(9, 10);
    QRadialGradient shade(disc - QPointF(3, 3), 11);
    shade.setColorAt(0, kAccent.lighter(125));
    shade.setColorAt(1, kAccentDark);
    p.setBrush(shade);
    p.setPen(Qt::NoPen);
    p.drawEllipse(disc, 8.5, 8.5);
    // The question mark and the H are strokes, not glyphs: a bold face would be loaded at
    // start-up for two letters.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hook;
    hook.arcMoveTo(QRectF(6.1, 3.9, 5.8, 5.4), 165);
    hook.arcTo(QRectF(6.1, 3.9, 5.8, 5.4), 165, -255);
    hook.quadTo(QPointF(9, 10.2), QPointF(9, 11.6));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 14.9), 1.35, 1.35);

    // A small key cap with the letter H, the key that switches this help on.
    const QRectF key(13.5, 9.5, 11, 12);
    QLinearGradient rim(key.topLeft(), key.bottomLeft());
    rim.setColorAt(0, Qt::white);
    rim.setColorAt(1, kCapRim);
    p.setBrush(rim);
    p.setPen(QPen(kOutline, 1));
    p.drawPath(roundedRect(key, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kCap);
    p.drawPath(roundedRect(key.adjusted(1.5, 1, -1.5, -2.5), 1.5));
    p.setBrush(Qt::NoBrush);
    // On whole pixels, so the letter stays crisp at the icon's own size.
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(17, 11), QPointF(17, 18));
    p.drawLine(QPointF(21, 11), QPointF(21, 18));
    p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(18, 14.5), QPointF(20, 14.5));
    return c.finish();
}

QPixmap iconTilt(qreal dpr) {
    Canvas c(kIconButtonSize, dpr);
    QPainter &p = c.painter();
    constexpr qreal kTilt = 32;
    constexpr qreal kSlab = 3;
    const QPointF pivot(3.5, 18.5);

    // The tilt angle between the ground line and the plane, under the specimen.
    const qreal r = 13;
    const QRectF arcBox(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r);
    QColor wedge = kRed;
    wedge.setAlpha(55);
    p.setPen(Qt::NoPen);
    p.setBrush(wedge);
    p.drawPie(arcBox, 0, qRound(kTilt * 16));
    p.setPen(QPen(kRed, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(arcBox, 0, qRound(kTilt * 16));

    p.setPen(QPen(kOutline, 1));
    p.drawLine(QPointF(1, 18.5), QPointF(24, 18.5));

    // The specimen: a slab lying on the tilted plane through the pivot.
    p.save();
    p.translate(pivot);
    p.rotate(-kTilt);
    p.setPen(QPen(kAccentDark, 1));
    p.setBrush(kAccent);
    p.drawRect(QRectF(0, -kSlab, 20, kSlab));
    p.restore();

    // The beam from above.
    const qreal beamX = 16.5;
    const qreal slabTop = pivot.y() - (beamX - pivot.x()) * std::tan(qDegreesToRadians(kTilt)) -
                          kSlab / std::cos(qDegreesToRadians(kTilt));
    QPen beam(kOutline, 1, Qt::CustomDashLine, Qt::FlatCap);
    beam.setDashPattern({2, 1.5});
    p.setPen(beam);
    p.drawLine(QPointF(beamX, 0), QPointF(beamX, slabTop - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawPath(arrowHead(QPointF(beamX, slabTop - 0.5), 90, 5, 5));
    return c.finish();
}

QPixmap keyArrow(Qt::ArrowType dir, qreal dpr) {
    const QSize size(kArrowKeySize, kArrowKeySize);
    Canvas c(size, dpr);
    QPainter &p = c.painter();
    drawKeyCap(p, [size](const QMarginsF &m) {
        return roundedRect(QRectF(QPointF(0, 0), QSizeF(size)).marginsRemoved(m), 5);
    });
    qreal angle = 0;
    switch (dir) {
    case Qt::UpArrow:
        angle = 0;
        break;
    case Qt::RightArrow:
        angle = 90;
        break;
    case Qt::DownArrow:
        angle = 180;
        break;
    case Qt::LeftArrow:
        angle = 270;
        break;
    case Qt::NoArrow:
        return c.finish();
    }
    const QPolygonF glyph(
        {{0, -7.5}, {6.5, -1}, {1.75, -1}, {1.75, 7.5}, {-1.75, 7.5}, {-1.75, -1}, {-6.5, -1}});
    p.translate(16.5, 15);
    p.rotate(angle);
    p.setBrush(kOutline);
    p.setPen(QPen(kOutline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(glyph);
    return c.finish();
}

QPixmap keyEnter(qreal dpr) {
    Canvas c(kEnterKeySize, dpr);
    QPainter &p = c.painter();
    const qreal w = kEnterKeySize.width();
    const qreal h = kEnterKeySize.height();
    constexpr qreal kNotchX = 9;  // the lower part is narrower by this much on the left
    constexpr qreal kUpperH = 32; // height of the wide upper part
    drawKeyCap(p, [w, h](const QMarginsF &m) {
        return roundedPolygon({{m.left(), m.top()},
                               {w - m.right(), m.top()},
                               {w - m.right(), h - m.bottom()},
                               {kNotchX + m.left(), h - m.bottom()},
                               {kNotchX + m.left(), kUpperH - m.bottom()},
                               {m.left(), kUpperH - m.bottom()}},
                              m.left() < 2 ? 5 : 3.5); // the face has tighter corners
    });
    // The return glyph: down from the upper right, then left to the arrow head.
    QPainterPath hook;
    hook.moveTo(30, 8);
    hook.lineTo(30, 17);
    hook.lineTo(16, 17);
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(QPen(kOutline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kOutline);
    p.drawPolygon(QPolygonF({{9.5, 17}, {17, 11.5}, {17, 22.5}}));
    return c.finish();
}

QPixmap keySpace(int width, qreal dpr) {
    const QSize size(std::max(width, 12), kSpaceKeyHeight);
    Canvas c(size, dpr);
    QPainter &p = c.painter();
    drawKeyCap(p, [size](const QMarginsF &m) {
        return roundedRect(QRectF(QPointF(0, 0), QSizeF(size)).marginsRemoved(m), 5);
    });
    // The open-box sign of a blank.
    const qreal cx = size.width() / 2.0;
    const qreal half = std::min(10.0, size.width() * 0.22);
    p.setPen(QPen(kOutline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{cx - half, 12}, {cx - half, 18}, {cx + half, 18}, {cx + half, 12}}));
    return c.finish();
}

QPixmap twoClickHint(int step, qreal dpr) {
    Canvas c(kTwoClickHintSize, dpr);
    QPainter &p = c.painter();
    drawCard(p, QSizeF(kTwoClickHintSize), 20);
    const QPointF origin(30.5, 118.5);
    const QPointF top(30.5, 26.5);
    const QPointF right(110.5, 118.5);
    drawAxis(p, origin, top, kRed, 3, 13);
    drawAxis(p, origin, right, kRed, 3, 13);

    const bool second = step != 0;
    const QPointF target = second ? right : top;
    drawClickRing(p, target, 13, 2.5);
    drawPointerArrow(p, target + QPointF(1, 1), 20);
    const QPointF label =
        second ? QPointF(right.x() - 4, right.y() - 32) : QPointF(top.x() + 34, top.y() - 2);
    drawCentredText(p, label, second ? QStringLiteral("2.") : QStringLiteral("1."), boldFont(22),
                    kAccent);
    return c.finish();
}

namespace {

// One axis (green) swings along a dashed arc onto the other's direction, where a faint copy of
// it ends beside the red axis it takes its length from.
QPixmap equalScale(QSize size, qreal dpr, bool verticalSwingsDown) {
    Canvas c(size, dpr);
    QPainter &p = c.painter();
    drawCard(p, QSizeF(size), 20);
    const QPointF origin(32, 124);
    const qreal longAxis = 96;
    const qreal shortAxis = 56;
    const QPointF along(longAxis, 0);
    const QPointF up(0, longAxis);
    const QPointF alongShort(shortAxis, 0);
    const QPointF upShort(0, shortAxis);
    drawSwingArc(p, origin, longAxis, verticalSwingsDown ? 90 : 0, verticalSwingsDown ? 0 : 90,
                 kGreen);
    QColor ghost = kGreen;
    ghost.setAlpha(70);
    drawAxis(p, origin, verticalSwingsDown ? origin + along : origin - up, ghost, 4, 14);
    drawAxis(p, origin, verticalSwingsDown ? origin + alongShort : origin - upShort, kRed, 4, 14);
    drawAxis(p, origin, verticalSwingsDown ? origin - up : origin + along, kGreen, 4, 14);
    return c.finish();
}

} // namespace

QPixmap equalScaleXFromY(qreal dpr) {
    return equalScale(kXFromYSize, dpr, true);
}

QPixmap equalScaleYFromX(qreal dpr) {
    return equalScale(kYFromXSize, dpr, false);
}

QPixmap aboutLogo(qreal dpr) {
    Canvas c(QSize(kAboutLogoSize, kAboutLogoSize), dpr);
    drawLogo(c.painter(), kAboutLogoSize, c.dpr());
    return c.finish();
}

QPixmap appIcon(int size, qreal dpr) {
    const int side = std::max(size, 1);
    Canvas c(QSize(side, side), dpr);
    drawLogo(c.painter(), side, c.dpr());
    return c.finish();
}

QPixmap projectFileIcon(int size, qreal dpr) {
    const int side = std::max(size, 1);
    Canvas c(QSize(side, side), dpr);
    QPainter &p = c.painter();
    // Drawn on a 32-unit grid with whole-pixel line widths and straight edges on the pixel grid.
    const qreal k = side / 32.0;
    const qreal d = k * c.dpr();
    const auto width = [d](qreal unitWidth, qreal minDevice) {
        return std::max(std::round(unitWidth * d), minDevice) / d;
    };
    const auto snap = [d](qreal u, qreal lineWidth) {
        return (std::round(u * d - lineWidth * d / 2) + lineWidth * d / 2) / d;
    };
    p.scale(k, k);
    const bool tiny = side < 32;

    const qreal line = (side < 64 ? 1.0 : side < 160 ? 2.0 : 3.0) / k;
    const qreal fold = tiny ? 8 : 7;
    const QRectF page(QPointF(snap(tiny ? 4 : 5, line), snap(1, line)),
                      QPointF(snap(tiny ? 28 : 27, line), snap(31, line)));
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    QLinearGradient paper(page.topLeft(), page.bottomLeft());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, kCap);
    p.setBrush(paper);
    p.setPen(QPen(kOutline, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    p.setBrush(kCapRim);
    p.setPen(QPen(kOutline, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(corner);

    // A small chart on the page.
    const qreal axis = width(1.5, tiny ? 1 : 2);
    const QPointF origin(snap(tiny ? 8 : 9.5, axis), snap(tiny ? 25 : 19.5, axis));
    p.setPen(QPen(kRed, axis, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(origin, QPointF(origin.x(), tiny ? 9 : 7));
    p.drawLine(origin, QPointF(tiny ? 24 : 23, origin.y()));
    const QPolygonF trend = tiny ? QPolygonF({{12, 21}, {17, 16}, {23, 11}})
                                 : QPolygonF({{12.5, 16.5}, {15.5, 13}, {18.5, 14}, {21.5, 9.5}});
    p.setPen(QPen(kAccent, width(1, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(trend);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    const qreal dot = std::max(1.3, 1.0 / k);
    for (const QPointF &pt : trend)
        p.drawEllipse(pt, dot, dot);

    if (!tiny) {
        // The file type's tag, standing out over the page's left edge.
        const QRectF tag(2, 22, 21, 8);
        p.setBrush(kAccent);
        p.setPen(QPen(kAccentDark, width(0.5, 1)));
        p.drawPath(roundedRect(tag, 1.5));
        drawCentredText(p, tag.center(), QStringLiteral("qlm"), boldFont(6.5), Qt::white);
    }
    return c.finish();
}

} // namespace qm::drawings
