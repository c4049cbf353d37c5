/*
 * Wraps colour numbers into the 16-entry table and derives the blink colour.
 */
#include "common/ui/palette.h"

#include <array>

namespace qm {

QColor paletteColour(int number) {
    static constexpr std::array<QRgb, 16> colours = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // In C++, -1 % 16 is -1; adding 16 and wrapping again gives 15, the last entry.
    const int index = ((number % 16) + 16) % 16;
    return QColor::fromRgb(colours[static_cast<std::size_t>(index)]);
}

int blinkColour(int number) {
    return ((number + 5) % 15 + 15) % 15;
}

} // namespace qm
