#pragma once

#include "loupe/loupe_host.h"
#include "picture/full_resolution_source.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

class PictureView;
class QAction;
class QKeyEvent;
class QMenu;
class frmLoupe;

// The loupe beside the main window's picture: its centre follows the pointer over imgBild, and
// what the loupe points at or places goes to the main window as positions in fractional twips
// relative to imgBild, through the same readout and press handlers as the picture's own events.
class LoupeLink : public QObject, private LoupeHost {
    Q_OBJECT
public:
    struct Calls {
        // The readout caption at X, Y as a pointer move computes it; empty when it cannot be.
        std::function<std::optional<QString>(float X, float Y)> readout;
        // A pointer move over the picture at X, Y (the readout into lblCoords).
        std::function<void(float X, float Y)> move;
        // A press on the picture at X, Y.
        std::function<void(Qt::MouseButton button, float X, float Y)> press;
        // A key the loupe does not use itself, pressed while it has the keyboard.
        std::function<void(QKeyEvent *event)> key;
    };

    LoupeLink(PictureView *picture, QWidget *owner, Calls calls);

    // The loupe window, made when first needed: start-up builds no window nobody sees yet.
    frmLoupe *window();
    // Adds the entry mnuLoupe with F6 to `menu`; it switches the loupe on and off.
    QAction *addMenuEntry(QMenu *menu);
    // The menu entry's and the loupe's texts in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);
    // Shows the loupe, or hides it when it is shown.
    void toggle();
    // The pointer rests over the picture at X, Y (twips relative to imgBild), also where a
    // marker lies over it: the loupe's centre follows.
    void follow(float X, float Y);
    // `full` may be empty: the shown picture then holds the picture's own pixels.
    void setPicture(std::shared_ptr<const qm::FullResolutionSource> full, const QImage &shown);

    // Twips relative to imgBild to picture pixels (floats), and back.
    QPointF picturePosition(float X, float Y) const;
    QPointF twipsPosition(QPointF position) const;

    // Where a left press on the picture at X, Y lands: the marker centre under it while the
    // loupe is shown with snapping on and a marker is found, else X, Y unchanged.
    QPointF snappedPress(float X, float Y);

private:
    QString readoutAt(QPointF position) override;
    void pointedAt(QPointF position) override;
    void placeAt(QPointF position) override;
    void otherKey(QKeyEvent *event) override;

    bool shown() const;

    PictureView *m_picture;
    QWidget *m_owner;
    Calls m_calls;
    frmLoupe *m_window = nullptr;
    QAction *m_entry = nullptr;
    // What the window takes once it is made.
    std::optional<qint16> m_language;
    std::shared_ptr<const qm::FullResolutionSource> m_full;
    QImage m_shown;
    std::optional<QPointF> m_lastPointer; // twips over imgBild, since the picture was set
    bool m_placing = false;               // a loupe click is being placed; it was snapped already
};
