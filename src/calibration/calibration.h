#pragma once

#include "common/twips_rect.h"

#include <QString>
#include <optional>

// The mapping from a pointer position over the picture to a value pair.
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

struct ReadoutInput {
    Markers markers;
    AxisTexts axes;
    bool logX = false;
    bool logY = false;
    QString formatX;
    QString formatY;
    float pictureLeft = 0; // imgBild in the main frame
    float pictureTop = 0;
    float x = 0; // pointer relative to imgBild
    float y = 0;
};

struct ReadoutValues {
    double sx = 0;
    double sy = 0;
};

ReadoutValues readoutValues(const ReadoutInput &in);

// The two-line caption of lblCoords; empty when a value cannot be written.
std::optional<QString> readoutCaption(const ReadoutInput &in);

// Replaces every "," by "." (the axis and pattern boxes take a decimal comma as a point).
QString commaToPoint(QString text);

} // namespace qm
