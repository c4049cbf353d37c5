#pragma once

#include "common/twips_rect.h"

#include <QString>

// The markers and the axis texts the calibration is made of, and the rule that re-attaches the
// axis bars.
namespace qm {

// The four axis markers, in twips of the main frame.
struct Markers {
    TwipsRect xAchse; // horizontal bar, origin at its left end
    TwipsRect xTick;  // end tick of the X axis
    TwipsRect yAchse; // vertical bar, origin at its lower end
    TwipsRect yTick;  // end tick of the Y axis
};

// Centre lines and tick centres derived from the markers, recomputed at every use.
struct AxisPositions {
    double originX = 0;
    double tickX = 0;
    double originY = 0;
    double tickY = 0;
};

AxisPositions axisPositions(const Markers &m);

// Re-attaches the bars: the X bar runs from the Y axis' centre line to the X tick's centre,
// the Y bar from the Y tick's centre to the X axis' centre line.
void AchsenLängenAnpassen(Markers &m);

struct AxisTexts {
    QString startX, endeX, startY, endeY;
};

// Replaces every "," by "." (the axis and pattern boxes take a decimal comma as a point).
QString commaToPoint(QString text);

} // namespace qm
