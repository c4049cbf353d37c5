#pragma once

#include "calibration/calibration.h"

#include <QColor>

class QWidget;

// What the settings dialog needs of the main window: its markers, its layout and getting it
// back when the dialog hides.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    virtual qm::Markers markers() const = 0;
    // Puts the markers where `m` says; nothing is re-attached on the way.
    virtual void setMarkers(const qm::Markers &m) = 0;
    virtual void setMarkerColour(const QColor &colour) = 0;
    // The stretch box changed: the picture is laid out again.
    virtual void Form_Resize() = 0;
    // F1 in a settings box shows or hides the dialog, as the menu entry does.
    virtual void frmSettingsEinAus() = 0;
    // The window the dialog belongs to; shown and enabled again when the dialog hides.
    virtual QWidget *hostWindow() = 0;
};
