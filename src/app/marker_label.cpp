/*
 * A marker bar that paints itself in one colour and turns press, move and release into signals
 * carrying positions in twips. Mouse tracking makes moves report even with no button held.
 */
#include "app/marker_label.h"

#include "common/ui/twips.h"

#include <QMouseEvent>
#include <QPainter>

MarkerLabel::MarkerLabel(QWidget *parent) : QLabel(parent), m_colour(255, 0, 0) {
    setMouseTracking(true);
}

void MarkerLabel::setBackColour(const QColor &colour) {
    // Setting the same colour again causes no repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void MarkerLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

void MarkerLabel::mousePressEvent(QMouseEvent *event) {
    const double pp = qm::twips::perPixel(this);
    emit pressed(static_cast<float>(event->position().x() * pp),
                 static_cast<float>(event->position().y() * pp));
}

void MarkerLabel::mouseMoveEvent(QMouseEvent *event) {
    const double pp = qm::twips::perPixel(this);
    emit moved(static_cast<float>(event->position().x() * pp),
               static_cast<float>(event->position().y() * pp));
}

void MarkerLabel::mouseReleaseEvent(QMouseEvent *) {
    emit released();
}
