#include "levelling/level_turn.h"

#include <cmath>
#include <numbers>

namespace qm {

LevelTurn::LevelTurn(QSize size, double degrees) : m_size(size), m_degrees(degrees) {
    if (degrees != 0) {
        const double radians = degrees * std::numbers::pi / 180;
        m_cos = std::cos(radians);
        m_sin = std::sin(radians);
    }
}

// With y pointing down, turning counter-clockwise on screen by a takes (dx, dy) to
// (dx cos a + dy sin a, -dx sin a + dy cos a). The chart in the file is the levelled chart
// turned so; the levelled picture undoes it.
QPointF LevelTurn::toOriginal(QPointF levelled) const {
    if (isNone())
        return levelled;
    const double cx = m_size.width() / 2.0, cy = m_size.height() / 2.0;
    const double dx = levelled.x() - cx, dy = levelled.y() - cy;
    return QPointF(cx + dx * m_cos + dy * m_sin, cy - dx * m_sin + dy * m_cos);
}

QPointF LevelTurn::toLevelled(QPointF original) const {
    if (isNone())
        return original;
    const double cx = m_size.width() / 2.0, cy = m_size.height() / 2.0;
    const double dx = original.x() - cx, dy = original.y() - cy;
    return QPointF(cx + dx * m_cos - dy * m_sin, cy + dx * m_sin + dy * m_cos);
}

std::optional<double> levelAngleOfLine(QPointF a, QPointF b) {
    double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (dx == 0 && dy == 0)
        return std::nullopt;
    const double toDegrees = 180 / std::numbers::pi;
    if (std::fabs(dy) > std::fabs(dx)) {
        // Should be vertical: going down, a chart turned counter-clockwise drifts right.
        if (dy < 0) {
            dx = -dx;
            dy = -dy;
        }
        return std::atan2(dx, dy) * toDegrees;
    }
    // Should be horizontal: going right, a chart turned counter-clockwise rises.
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
    }
    return -std::atan2(dy, dx) * toDegrees;
}

} // namespace qm
