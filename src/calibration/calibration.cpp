/*
 * Derives the axis centre lines and tick centres from the four markers, stretches the two bars
 * between them, and turns decimal commas into points. axisPositions is used both by the bar
 * re-attachment and by the plot mapping.
 */
#include "calibration/calibration.h"

#include "common/numbers.h"

#include <cmath>

namespace qm {

AxisPositions axisPositions(const Markers &m) {
    AxisPositions p;
    p.originX = std::abs(static_cast<double>(m.yAchse.left) + half(m.yAchse.width));
    p.tickX = static_cast<double>(m.xTick.left) + half(m.xTick.width);
    p.originY = std::abs(static_cast<double>(m.xAchse.top) + half(m.xAchse.height));
    p.tickY = static_cast<double>(m.yTick.top) + half(m.yTick.height);
    return p;
}

void AchsenLängenAnpassen(Markers &m) {
    const AxisPositions p = axisPositions(m);
    // std::min and std::abs keep the bar's left edge and width valid on either side of the tick.
    m.xAchse.left = static_cast<float>(std::min(p.originX, p.tickX));
    m.xAchse.width = static_cast<float>(std::abs(p.tickX - p.originX));
    m.yAchse.top = static_cast<float>(std::min(p.tickY, p.originY));
    m.yAchse.height = static_cast<float>(std::abs(p.originY - p.tickY));
}

QString commaToPoint(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace qm
