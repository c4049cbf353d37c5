#pragma once

#include "calibration/plot_mapping.h"

#include <QString>
#include <optional>

// The coordinate readout: the value pair under the pointer, written with the output patterns.
namespace qm {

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
// The same for the pointer at X, Y (twips relative to imgBild) under a window's mapping.
std::optional<QString> readoutCaption(const PlotMapping &mapping, float X, float Y,
                                      const QString &formatX, const QString &formatY);

} // namespace qm
