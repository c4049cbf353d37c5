#pragma once

#include "loupe/loupe_host.h"
#include "picture/picture_document.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>
#include <vector>

class PictureView;
class QAction;
class QKeyEvent;
class QMenu;
class frmLoupe;

// The loupe beside the main window's picture: its centre follows the pointer over imgBild, and
// what the loupe points at or places goes to the main window as positions in fractional twips
// relative to imgBild, through the same readout and press handlers as the picture's own events.
// It also holds the choice "Snap to marker", which the loupe shows and keeps.
class LoupeLink : public QObject, private LoupeHost {
    Q_OBJECT
public:
    struct Calls {
        // The readout caption at X, Y as a pointer move computes it; empty when it cannot be.
        std::function<std::optional<QString>(float X, float Y)> readout;
        // A pointer move over the picture at X, Y (the readout into lblCoords).
        std::function<void(float X, float Y)> move;
        // A click in the loupe at X, Y: a left press on the picture there, made through the loupe.
        std::function<void(float X, float Y)> place;
        // A key the loupe does not use itself, pressed while it has the keyboard.
        std::function<void(QKeyEvent *event)> key;
    };

    LoupeLink(PictureView *picture, QWidget *owner, Calls calls);

    // The loupe window, made when first needed: start-up builds no window nobody sees yet.
    frmLoupe *window();
    // Adds the entry mnuLoupe with F6 to `menu`; it switches the loupe on and off.
    QAction *addMenuEntry(QMenu *menu);
    // Adds the checkable entry mnuSnap to `menu`: the same choice as the loupe's check box, so
    // it can be made with the loupe hidden.
    QAction *addSnapEntry(QMenu *menu);
    // The menu entries' and the loupe's texts in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);
    // Shows the loupe, or hides it when it is shown.
    void toggle();
    // The pointer rests over the picture at X, Y (twips relative to imgBild), also where a
    // marker lies over it: the loupe's centre follows.
    void follow(float X, float Y);
    void setPicture(const qm::PictureDocument &picture);

    // Twips relative to imgBild to picture pixels (floats), and back.
    QPointF picturePosition(float X, float Y) const;
    QPointF twipsPosition(QPointF position) const;

    // "Snap to marker": ticked in the loupe or the menu, kept with the loupe's settings.
    bool snapEnabled() const;
    void setSnapEnabled(bool on);
    // Shows in the loupe, when it is made, the marker centre a press snapped to.
    void markSnapped(QPointF centre);
    // Rings at found points in the loupe, kept for a window made later; none clears them.
    void setRings(std::vector<QPointF> rings);

private:
    QString readoutAt(QPointF position) override;
    void pointedAt(QPointF position) override;
    void placeAt(QPointF position) override;
    void otherKey(QKeyEvent *event) override;

    bool shown() const;
    void showSnapChoice(bool on);

    PictureView *m_picture;
    QWidget *m_owner;
    Calls m_calls;
    frmLoupe *m_window = nullptr;
    QAction *m_entry = nullptr;
    QAction *m_snapEntry = nullptr;
    // What the window takes once it is made.
    std::optional<qint16> m_language;
    qm::PictureDocument m_document;
    std::vector<QPointF> m_rings;
    std::optional<QPointF> m_lastPointer; // twips over imgBild, since the picture was set
    // The snap choice while no window holds it; read from the loupe's settings when first asked.
    mutable std::optional<bool> m_snap;
};
