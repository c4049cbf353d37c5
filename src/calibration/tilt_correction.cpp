#include "calibration/tilt_correction.h"

#include "common/numbers.h"

#include <cmath>

namespace qm {

std::optional<double> tiltFactor(const QString &angleText) {
    const double angle = readLeadingNumber(angleText);
    // 3.1415 rather than pi keeps 180 degrees at a factor of 10792.89 instead of no factor.
    const double s = std::sin(angle * 2 * 3.1415 / 360);
    if (s == 0)
        return std::nullopt;
    const double factor = 1 / s;
    if (!std::isfinite(factor))
        return std::nullopt;
    return factor;
}

QString tiltFactorText(const QString &angleText) {
    const auto factor = tiltFactor(angleText);
    if (!factor)
        return {};
    return formatWithPattern(*factor, QStringLiteral("0.00")).value_or(QString());
}

} // namespace qm
