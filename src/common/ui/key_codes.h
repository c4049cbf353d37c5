#pragma once

#include <Qt>

class QKeyEvent;

// The window design speaks of Windows virtual-key codes and a modifier mask; Qt's keys map
// onto them here and nowhere else.
namespace qm::keys {

enum : int {
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    A = 65,
    E = 69,
    H = 72,
    L = 76,
    R = 82,
    V = 86,
    Z = 90,
    F1 = 112,
};

enum : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The virtual-key code of a Qt key; 0 for keys without one.
int virtualKey(int qtKey);

// Shift 1, Ctrl 2, Alt 4.
int modifierMask(Qt::KeyboardModifiers modifiers);

} // namespace qm::keys
