#pragma once

#include <QRect>
#include <QString>
#include <optional>

// What the loupe keeps from one run to the next, in a small file of its own in the user's
// configuration folder. Settings.txt and the project file stay as they are.
namespace qm {

struct LoupeSettings {
    bool snap = false; // snapping to markers is on
    QRect geometry;    // the window's place and size; invalid when never placed
    int magnification = 8;
};

// $XDG_CONFIG_HOME/quillmeter/loupe.txt (~/.config when the variable is not set).
QString loupeSettingsPath();

// The stored settings; the defaults for every line that is missing or unreadable.
LoupeSettings readLoupeSettings(const QString &path = loupeSettingsPath());

// Replaces the file safely; false when it could not be written, the old file then stands. A
// link in its place is left alone and not written.
bool writeLoupeSettings(const LoupeSettings &settings, const QString &path = loupeSettingsPath());

} // namespace qm
