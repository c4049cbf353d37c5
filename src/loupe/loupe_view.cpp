/*
 * Draws the picture around m_centre, magnified from RegionTiles, and turns the pointer, wheel and
 * keys into a fine picture position. toWidget, shownPixels and finerPixels all rest on middle():
 * the middle screen pixel shows m_centre, and each picture pixel spans m_magnification screen
 * pixels. While the pointer is inside, m_pointer moves the cross-hair and finePosition away from
 * the middle, and setCentre is ignored, though keys still move the centre. Changes to the centre
 * and magnification emit fineMoved, and every tilesArrived triggers a redraw.
 */
#include "loupe/loupe_view.h"

#include "loupe/region_tiles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <array>
#include <cmath>

namespace {

// The wheel's magnification steps. A magnification that is not in this list makes the wheel start
// from 8×.
constexpr std::array<int, 9> kSteps{2, 3, 4, 6, 8, 12, 16, 24, 32};

} // namespace

LoupeView::LoupeView(qm::RegionTiles &tiles, QWidget *parent) : QWidget(parent), m_tiles(tiles) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    // Tiles decoded in the background arrive later; the redraw then picks them up through
    // region().
    connect(&m_tiles, &qm::RegionTiles::tilesArrived, this, qOverload<>(&QWidget::update));
}

void LoupeView::setCentre(QPointF centre) {
    // Moving the centre also clears the snap mark, because the mark belongs to the old place.
    if (m_pointer || centre == m_centre)
        return;
    m_centre = centre;
    m_mark.reset();
    update();
    emit fineMoved(finePosition());
}

void LoupeView::setMagnification(int magnification) {
    // Out-of-range values are pulled into range: 40 becomes 32, and 1 becomes 2.
    magnification = std::clamp(magnification, kMinMagnification, kMaxMagnification);
    if (magnification == m_magnification)
        return;
    m_magnification = magnification;
    update();
    emit magnificationChanged(m_magnification);
    emit fineMoved(finePosition());
}

QPointF LoupeView::finePosition() const {
    if (!m_pointer)
        return m_centre;
    // Example: widget width 200, magnification 8, pointer at x 103.7. The cross pixel is 103, its
    // centre is 103.5, and middle is 100.5, so the offset is 3 / 8 = 0.375 to the right of the
    // centre.
    return m_centre + (QPointF(crossPixel()) + QPointF(0.5, 0.5) - middle()) / m_magnification;
}

QPoint LoupeView::crossPixel() const {
    if (!m_pointer)
        return QPoint(width() / 2, height() / 2);
    // floor, not truncation, so a pointer at -0.3 maps to pixel -1, not 0.
    return QPoint(int(std::floor(m_pointer->x())), int(std::floor(m_pointer->y())));
}

QPointF LoupeView::toWidget(QPointF position) const {
    return middle() + (position - m_centre) * m_magnification;
}

QRect LoupeView::shownPixels() const {
    const double m = m_magnification;
    // topLeft is the picture position at the widget's top-left corner; floor and ceil widen the
    // rectangle to take in partly visible pixels. With centre (50, 50), a 200×200 widget and 8×:
    // topLeft x is 50 - 100.5/8 = 37.4375, x0 is 37, and x1 is ceil(62.4375) = 63, giving 26
    // columns.
    const QPointF topLeft = m_centre - middle() / m;
    const int x0 = int(std::floor(topLeft.x()));
    const int y0 = int(std::floor(topLeft.y()));
    const int x1 = int(std::ceil(topLeft.x() + width() / m));
    const int y1 = int(std::ceil(topLeft.y() + height() / m));
    // Clipping to the picture makes this empty when the view looks wholly outside the picture;
    // only the background is then painted.
    return QRect(x0, y0, x1 - x0, y1 - y0).intersected(QRect(QPoint(), m_tiles.size()));
}

QRect LoupeView::finerPixels() const {
    const double m = m_magnification;
    // Finer pixel i covers the picture positions [i / m, (i + 1) / m).
    const QPointF topLeft = (m_centre - middle() / m) * m;
    const int x0 = int(std::floor(topLeft.x()));
    const int y0 = int(std::floor(topLeft.y()));
    const QRect reach(x0, y0, int(std::ceil(topLeft.x() + width())) - x0,
                      int(std::ceil(topLeft.y() + height())) - y0);
    return reach.intersected(QRect(0, 0, m_tiles.size().width() * m_magnification,
                                   m_tiles.size().height() * m_magnification));
}

void LoupeView::setMark(std::optional<QPointF> mark) {
    m_mark = mark;
    update();
}

void LoupeView::setRings(std::vector<QPointF> rings) {
    m_rings = std::move(rings);
    update();
}

void LoupeView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // With WA_OpaquePaintEvent, Qt does not clear the widget first, so this fill is what shows
    // outside the picture.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const double m = m_magnification;
    const QRect wanted = shownPixels();
    if (!wanted.isEmpty()) {
        const QImage pixels = m_tiles.region(wanted);
        // Without smoothing every picture pixel is a sharp square of m × m screen pixels.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // wanted starts on a whole picture pixel. Placing it with toWidget keeps the squares in
        // line with the fractional part of m_centre.
        const QPointF at = toWidget(QPointF(wanted.topLeft()));
        painter.drawImage(QRectF(at, QSizeF(wanted.size()) * m), pixels);
        // A page that draws finer (a PDF) shows its detail at this magnification, once drawn.
        if (m_tiles.drawsFiner()) {
            const QRect finer = finerPixels();
            // This may return null while the drawing starts in the background; the squares stay
            // until tilesArrived.
            const QImage detail = m_tiles.finer(finer, m_magnification);
            if (!detail.isNull())
                painter.drawImage(toWidget(QPointF(finer.topLeft()) / m), detail);
        }
    }

    // A thin cross-hair with a gap, one screen pixel wide and black in white, so it shows on any
    // picture and its middle pixel stays visible.
    const QPoint c = crossPixel();
    // The gap grows with magnification so the pixel under the cross stays uncovered: 8× gives a
    // gap of 4, and 2× still gives 3.
    const int gap = std::max(3, m_magnification / 2);
    // White is drawn first, 3 pixels wide (grow 1); black is then drawn 1 pixel wide over it.
    for (const auto &[colour, grow] : {std::pair{QColor(Qt::white), 1}, {QColor(Qt::black), 0}}) {
        // The arms leave the span c.x - gap to c.x + gap open, which is 2 × gap + 1 pixels, and
        // likewise vertically.
        painter.fillRect(QRect(0, c.y() - grow, c.x() - gap, 1 + 2 * grow), colour);
        painter.fillRect(QRect(c.x() + gap + 1, c.y() - grow, width(), 1 + 2 * grow), colour);
        painter.fillRect(QRect(c.x() - grow, 0, 1 + 2 * grow, c.y() - gap), colour);
        painter.fillRect(QRect(c.x() - grow, c.y() + gap + 1, 1 + 2 * grow, height()), colour);
    }
    if (!m_rings.empty()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        // Rings whose centre lies up to 8 pixels outside the view are still drawn, since their
        // 4-pixel radius and pen reach inside.
        const QRectF seen = QRectF(rect()).adjusted(-8, -8, 8, 8);
        for (const QPointF &r : m_rings) {
            const QPointF p = toWidget(r);
            if (!seen.contains(p))
                continue;
            // A wider white pen under a thinner green one keeps the ring visible on dark and light
            // pixels alike; the mark does the same.
            painter.setPen(QPen(Qt::white, 2.5));
            painter.drawEllipse(p, 4, 4);
            painter.setPen(QPen(QColor(0, 160, 0), 1.2));
            painter.drawEllipse(p, 4, 4);
        }
    }
    // The mark is drawn last, so it lies over the rings and the cross-hair.
    if (m_mark) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPointF p = toWidget(*m_mark);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(p, 6, 6);
        painter.setPen(QPen(QColor(0, 160, 0), 1.5));
        painter.drawEllipse(p, 6, 6);
    }
}

void LoupeView::mouseMoveEvent(QMouseEvent *event) {
    m_pointer = event->position();
    update();
    emit fineMoved(finePosition());
}

void LoupeView::mousePressEvent(QMouseEvent *event) {
    // Any button records the pointer, but only the left button places.
    m_pointer = event->position();
    if (event->button() == Qt::LeftButton)
        emit placeRequested(finePosition());
}

void LoupeView::leaveEvent(QEvent *) {
    m_pointer.reset();
    update();
}

void LoupeView::wheelEvent(QWheelEvent *event) {
    // 120 units make one notch. Smaller deltas from fine-grained wheels add up, so four deltas of
    // 30 give one step, and any remainder is kept for the next event.
    m_wheelRest += event->angleDelta().y();
    // find returns end() for a magnification that is not a step, which makes index equal the list
    // size.
    int index = int(std::find(kSteps.begin(), kSteps.end(), m_magnification) - kSteps.begin());
    if (index >= int(kSteps.size()))
        index = 4; // 8×
    while (m_wheelRest >= 120) {
        m_wheelRest -= 120;
        // Extra notches past 32× or below 2× are used up without any effect.
        index = std::min(index + 1, int(kSteps.size()) - 1);
    }
    while (m_wheelRest <= -120) {
        m_wheelRest += 120;
        index = std::max(index - 1, 0);
    }
    setMagnification(kSteps[size_t(index)]);
    event->accept();
}

void LoupeView::keyPressEvent(QKeyEvent *event) {
    // Shift moves by an eighth of a picture pixel.
    const double step = event->modifiers() & Qt::ShiftModifier ? 1.0 / 8 : 1.0;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = QPointF(-step, 0);
        break;
    case Qt::Key_Right:
        delta = QPointF(step, 0);
        break;
    case Qt::Key_Up:
        delta = QPointF(0, -step);
        break;
    case Qt::Key_Down:
        delta = QPointF(0, step);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit placeRequested(finePosition());
        return;
    default:
        // QWidget's handler ignores the event, so it goes on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // The keys move the centre even with the pointer resting over the loupe.
    m_centre += delta;
    m_mark.reset();
    update();
    emit fineMoved(finePosition());
}
