#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

// Palette and small tools shared by all of the program's drawn pictures, so they look alike.
namespace qm::drawings::kit {

inline const QColor kOutline{0x2b, 0x3a, 0x4a}; // outlines, glyphs, pointers
inline const QColor kAccent{0x2f, 0x6f, 0xd0};  // click marks, highlights, logo ground
inline const QColor kAccentDark{0x1f, 0x4f, 0xa0};
inline const QColor kRed{0xd0, 0x30, 0x30};   // axes
inline const QColor kGreen{0x2a, 0x9d, 0x55}; // the axis that swings
inline const QColor kCap{0xf4, 0xf6, 0xf8};   // key caps, page
inline const QColor kCapRim{0xcd, 0xd5, 0xde};
inline const QColor kCardBorder{0xc6, 0xd0, 0xdb};
inline const QColor kGrid{0xe9, 0xee, 0xf3};

// A transparent pixmap of a logical size, and a painter on it set up for smooth vector work in
// logical coordinates.
class Canvas {
public:
    Canvas(QSize logical, qreal dpr);
    QPainter &painter() { return m_painter; }
    qreal dpr() const { return m_pixmap.devicePixelRatio(); }
    QPixmap finish();

private:
    QPixmap m_pixmap;
    QPainter m_painter;
};

// DejaVu Sans Bold at a pixel size.
QFont boldFont(qreal pixelSize);

// Draws text with the centre of its ink at centre.
void drawCentredText(QPainter &p, QPointF centre, const QString &text, const QFont &font,
                     const QColor &color);

// A closed polygon with its corners rounded by radius (convex and concave alike).
QPainterPath roundedPolygon(const QList<QPointF> &points, qreal radius);

// A filled arrow head with its tip at tip, pointing along angle (degrees, 0 = right, 90 = down).
QPainterPath arrowHead(QPointF tip, qreal angleDegrees, qreal length, qreal width);

// A raised key cap: body with a thicker rim below and a lighter face on top. shape(m) gives the
// outline of the key shrunk by the margins m.
void drawKeyCap(QPainter &p, const std::function<QPainterPath(const QMarginsF &)> &shape);

// The standard pointer arrow (white with dark outline), tip at tip, height in logical pixels.
void drawPointerArrow(QPainter &p, QPointF tip, qreal height);

// A white card with a thin border and a faint grid, the ground of the larger explanatory pictures.
void drawCard(QPainter &p, QSizeF size, qreal gridStep);

// An axis marker bar from a to b (horizontal or vertical) with a square end tick at b.
void drawAxis(QPainter &p, QPointF a, QPointF b, const QColor &color, qreal width, qreal tick);

} // namespace qm::drawings::kit
