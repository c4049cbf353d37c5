#pragma once

#include "common/ui/twips.h"

#include <QLabel>
#include <QString>

// Builds controls at their design places, in twips.
namespace qm {

template <class W> W *place(W *w, const QString &name, float l, float t, float wd, float h) {
    w->setObjectName(name);
    twips::setRect(w, {l, t, wd, h});
    return w;
}

// A label with its text at the top left; only labels tall enough for two lines wrap.
inline QLabel *designLabel(QWidget *parent, const QString &name, const QString &text, float l,
                           float t, float w, float h) {
    auto *lbl = place(new QLabel(text, parent), name, l, t, w, h);
    lbl->setWordWrap(h >= 375);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lbl;
}

// The user-interface font every window is laid out for in twips; a larger one would not fit.
void useDesignFont(QWidget *window);

// Grows a label whose text does not fit its box, a one-line label to the right and a wrapping
// one downwards, as far as its text needs but never over the next control or past its
// parent's edge. Windows set up with
// useDesignFont do this for all their labels whenever they are shown.
void growToText(QLabel *label);

// Fixes a window's outer size (frame included) in twips; the frame is known only once it is shown,
// so a window calls this again when it appears.
void fixOuterSize(QWidget *w, float widthTwips, float heightTwips);

// Places a tool window when it is first shown: at `remembered` (its size at least `least`) while
// some screen still shows a good part of it, else beside its owner window, `below` pixels down
// from the owner's top, or inside the owner's right edge when the screen has no room beside it,
// so it covers none of the picture.
void placeToolWindow(QWidget *window, const QRect &remembered, QSize least, int below);

} // namespace qm
