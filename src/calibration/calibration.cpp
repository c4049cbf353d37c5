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
    m.xAchse.left = static_cast<float>(std::min(p.originX, p.tickX));
    m.xAchse.width = static_cast<float>(std::abs(p.tickX - p.originX));
    m.yAchse.top = static_cast<float>(std::min(p.tickY, p.originY));
    m.yAchse.height = static_cast<float>(std::abs(p.originY - p.tickY));
}

ReadoutValues readoutValues(const ReadoutInput &in) {
    const double startX = readLeadingNumber(in.axes.startX);
    const double endeX = readLeadingNumber(in.axes.endeX);
    const double startY = readLeadingNumber(in.axes.startY);
    const double endeY = readLeadingNumber(in.axes.endeY);
    const AxisPositions p = axisPositions(in.markers);

    // A zero divisor makes the axis show its start value everywhere.
    const double dx = p.tickX - p.originX;
    const double dy = p.originY - p.tickY;
    const double kx = dx != 0 ? (endeX - startX) / dx : 0.0;
    const double ky = dy != 0 ? (endeY - startY) / dy : 0.0;

    const float px = in.x + in.pictureLeft;
    const float py = in.y + in.pictureTop;
    const double vx = startX + kx * (px - p.originX);
    const double vy = startY + ky * (p.originY - py);

    ReadoutValues v;
    v.sx = in.logX ? std::pow(10.0, vx) : vx;
    v.sy = in.logY ? std::pow(10.0, vy) : vy;
    return v;
}

std::optional<QString> readoutCaption(const ReadoutInput &in) {
    const ReadoutValues v = readoutValues(in);
    const auto fx = formatWithPattern(v.sx, in.formatX);
    const auto fy = formatWithPattern(v.sy, in.formatY);
    if (!fx || !fy)
        return std::nullopt;
    return *fx + QStringLiteral("\r\n") + *fy;
}

QString commaToPoint(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace qm
