#pragma once

#include <QString>
#include <optional>

// Tilted specimens (SEM pictures): the Y statistics are divided by the sine of the tilt angle.
namespace qm {

// 1 / sin(angle in degrees), the angle read as a leading number and converted to radians with
// 3.1415 for pi, as the program always has. Empty when the sine is 0 or the factor is not finite.
std::optional<double> tiltFactor(const QString &angleText);

// The factor as lblKomp shows it ("0.00"), or "" when there is no factor.
QString tiltFactorText(const QString &angleText);

} // namespace qm
