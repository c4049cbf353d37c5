#pragma once

#include <QPointF>
#include <QString>

class QKeyEvent;

// What the loupe needs from the window that owns the picture. Positions are picture pixels as
// floats: (0, 0) is the top-left corner of the top-left pixel, (0.5, 0.5) its centre.
class LoupeHost {
public:
    virtual ~LoupeHost() = default;
    // The value pair at the position, as the main readout would show it.
    virtual QString readoutAt(QPointF position) = 0;
    // The pointer over the loupe points at the position.
    virtual void pointedAt(QPointF position) = 0;
    // A click in the loupe, or Space or Enter in it: the press on the picture at the position.
    virtual void placeAt(QPointF position) = 0;
    // A key the loupe does not use itself (it uses the arrows, Space, Enter and F6): the owner
    // handles it as a key pressed in its own window. An owner without keys of its own ignores it.
    virtual void otherKey(QKeyEvent *) {}
};
