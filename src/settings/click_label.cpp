/*
 * A label that can paint a background colour under its normal label drawing. It emits clicked()
 * only when a left press and a left release both happen over it.
 */
#include "settings/click_label.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void ClickLabel::setBackColour(const QColor &colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ClickLabel::paintEvent(QPaintEvent *event) {
    if (m_colour.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }
    QLabel::paintEvent(event);
}

void ClickLabel::mousePressEvent(QMouseEvent *event) {
    // Any other button clears the press, so a right press followed by a left release is no click.
    m_pressed = event->button() == Qt::LeftButton;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    // A click is a press and a release on the same label.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
