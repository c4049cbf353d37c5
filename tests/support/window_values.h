#pragma once

#include "app/picture_view.h"
#include "common/ui/twips.h"
#include "form_controls.h"

#include <QPlainTextEdit>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cmath>

// Values a window test expects, computed from the controls' geometry as the markers stand.
namespace window_values {

// Picture pixels (floats) to twips relative to imgBild, from the view's own geometry.
inline QPointF twipsOf(PictureView *view, QPointF p) {
    const QRect area = view->contentsRect();
    const QSize pixels = view->pixelSize();
    return QPointF((area.left() + p.x() * area.width() / pixels.width()) * 15,
                   (area.top() + p.y() * area.height() / pixels.height()) * 15);
}

// half(s) of the marker rules: rounded to a whole number (ties to even), halved, remainder
// dropped.
inline int half(float s) {
    return int(std::nearbyint(double(s))) / 2;
}

// The value pair the calibration gives at twips relative to imgBild, from the markers' geometry
// and the axis values of a new window (0 to 100, 0 to 80).
inline QPointF valuesAt(const FormControls &c, QPointF t) {
    namespace tw = qm::twips;
    const double originX = std::abs(tw::left(c.lblYAchse) + half(tw::width(c.lblYAchse)));
    const double tickX = tw::left(c.lblXTick) + half(tw::width(c.lblXTick));
    const double originY = std::abs(tw::top(c.lblXAchse) + half(tw::height(c.lblXAchse)));
    const double tickY = tw::top(c.lblYTick) + half(tw::height(c.lblYTick));
    const float px = float(t.x()) + tw::left(c.imgBild);
    const float py = float(t.y()) + tw::top(c.imgBild);
    return QPointF(100.0 / (tickX - originX) * (px - originX),
                   80.0 / (originY - tickY) * (originY - py));
}

// The last pair of the point list.
inline QPointF lastPoint(const FormControls &c) {
    const QStringList lines = c.txtErg->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList cols = lines.value(lines.size() - 1).split(QLatin1Char('\t'));
    return QPointF(cols.value(0).toDouble(), cols.value(1).trimmed().toDouble());
}

// Whether a listed pair lies within a tenth of a picture pixel, along each axis, of the values
// at the picture position `picture`.
inline bool withinTenthPixel(const FormControls &c, QPointF listed, QPointF picture) {
    const QPointF target = valuesAt(c, twipsOf(c.imgBild, picture));
    const QPointF tenth = valuesAt(c, twipsOf(c.imgBild, QPointF(0.1, 0.1))) -
                          valuesAt(c, twipsOf(c.imgBild, QPointF(0, 0)));
    return std::abs(listed.x() - target.x()) <= std::abs(tenth.x()) &&
           std::abs(listed.y() - target.y()) <= std::abs(tenth.y());
}

} // namespace window_values
