#pragma once

#include <QRect>
#include <QString>

// What the Extract window keeps from one run to the next, beside the loupe's file in the user's
// configuration folder.
namespace qm {

struct ExtractSettings {
    enum class Mode { Markers, Line };
    static constexpr int kDefaultMarkerTolerance = 60;
    static constexpr int kDefaultLineTolerance = 48;
    static constexpr double kDefaultGap = 8;

    Mode mode = Mode::Markers;
    // Colour tolerance (RGB distance), one per mode: a marker's colour is taken from fewer
    // pixels than a line's and needs more room.
    int markerTolerance = kDefaultMarkerTolerance;
    int lineTolerance = kDefaultLineTolerance;
    double gap = kDefaultGap; // longest gap in a line that is bridged, picture pixels
    bool byStep = false;      // a line's output: at steps of X, else every N picture pixels
    double step = 1;          // X data units (exponent steps on a log axis)
    double every = 1;         // picture pixels along the line
    QRect geometry;           // the window's place and size; invalid when never placed
};

// $XDG_CONFIG_HOME/quillmeter/extract.txt (~/.config when the variable is not set).
QString extractSettingsPath();

// The stored settings; the defaults for every line that is missing or out of range.
ExtractSettings readExtractSettings(const QString &path = extractSettingsPath());

// Replaces the file whole; false when it could not be written, the old file then stands.
bool writeExtractSettings(const ExtractSettings &settings,
                          const QString &path = extractSettingsPath());

} // namespace qm
