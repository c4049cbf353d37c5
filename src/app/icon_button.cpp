/*
 * Shows a pixmap that the painter callback draws for the label's contents size and screen density.
 * The pixmap is redrawn on resize, on a border change or when the density changes, and a
 * left-button release emits clicked.
 */
#include "app/icon_button.h"

#include <QEvent>
#include <QMouseEvent>

IconButton::IconButton(Painter painter, QWidget *parent)
    : QLabel(parent), m_painter(std::move(painter)) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
}

void IconButton::setBorderStyle(int style) {
    m_border = style;
    setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    repaintIcon();
}

void IconButton::mouseReleaseEvent(QMouseEvent *event) {
    // Only a release inside the button counts, so dragging off before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void IconButton::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    repaintIcon();
}

void IconButton::paintEvent(QPaintEvent *event) {
    // Moved to a screen of another density: draw the icon anew for it.
    if (!pixmap().isNull() && pixmap().devicePixelRatio() != devicePixelRatioF())
        repaintIcon();
    QLabel::paintEvent(event);
}

void IconButton::repaintIcon() {
    if (!m_painter || size().isEmpty())
        return;
    // The contents rect is used, so a single border shrinks the icon by the frame width.
    setPixmap(m_painter(contentsRect().size(), devicePixelRatioF()));
}
