#pragma once

#include <QColor>

namespace qm {

// The classic 16-colour palette that colour numbers 0..15 refer to (axis colour, blinking).
// Numbers outside 0..15 are wrapped into the range.
QColor paletteColour(int number);

// The colour the active axis blinks to: (c + 5) mod 15.
int blinkColour(int number);

} // namespace qm
