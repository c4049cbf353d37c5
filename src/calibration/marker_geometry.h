#pragma once

#include "calibration/calibration.h"

#include <QtGlobal>

// The rules that move the axis markers, on marker values; the window reads its markers, calls
// one of these and writes the result back.
namespace qm {

enum class Axis { X, Y };

// Puts the axis' end tick on the bar's far end (centred across it) and re-attaches the bars.
void BewegeTick(Markers &m, Axis axis);

// An arrow key moves the axis bar by `faktor` twips (key codes 37 to 40), then its tick follows.
void moveAxisByKey(Markers &m, Axis axis, int keyCode, int faktor);

// Equal-scale axes: the X bar takes the Y bar's length, or the Y bar the X bar's (its lower end
// staying on the X bar's centre line); the tick follows.
void CropXGleichY(Markers &m);
void CropYGleichX(Markers &m);

// Top (row 0) and Left (row 1) of lblXAchse, lblXTick, lblYAchse, lblYTick.
using MarkerStartPositions = qint16[2][4];

// The four markers back at the places the start-up gave them; sizes stay.
void resetToStartPositions(Markers &m, const MarkerStartPositions &start);

// Two-click axes, positions in twips of the main frame: the first click gives the top end of
// the Y axis, the second the right end of the X axis. The bars are re-attached by the next
// readout.
void firstAxisClick(Markers &m, float x, float y);
void secondAxisClick(Markers &m, float x, float y);

} // namespace qm
