#pragma once

#include <QCursor>
#include <optional>

// The standard pointer shapes 1 to 15 of the settings as Qt cursors.
namespace qm {

std::optional<QCursor> cursorForPointerNumber(int number);

} // namespace qm
