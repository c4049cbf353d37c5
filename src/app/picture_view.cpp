/*
 * Draws the picture stretched over the area inside its one-pixel border and overlays rings and a
 * drag box given in picture pixels. The scaled pixmap is cached until the area or the screen
 * density changes. Mouse positions are reported in twips from the widget's top-left corner, while
 * placement() pairs the drawn area in twips with the picture's own pixel size for converting
 * between them.
 */
#include "app/picture_view.h"

#include "common/ui/twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

PictureView::PictureView(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setAcceptDrops(true);
}

void PictureView::setPicture(const QImage &image, QSize pixelSize) {
    m_image = image;
    // Without a given size the image's own size is used, and the cached pixmap is cleared so the
    // next paint scales the new image.
    m_pixelSize = pixelSize.isValid() ? pixelSize : image.size();
    m_scaled = QPixmap();
    update();
}

qm::PicturePlacement PictureView::placement() const {
    const double pp = qm::twips::perPixel(this);
    const QRect area = contentsRect();
    return qm::PicturePlacement(
        {static_cast<float>(area.left() * pp), static_cast<float>(area.top() * pp),
         static_cast<float>(area.width() * pp), static_cast<float>(area.height() * pp)},
        m_pixelSize);
}

void PictureView::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    const QRect area = contentsRect();
    if (area.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    // The scaled copy is made in device pixels. For example, a 400 by 300 area at ratio 2 gives an
    // 800 by 600 pixmap, which drawPixmap shows back at 400 by 300.
    const QSize device = (QSizeF(area.size()) * dpr).toSize();
    if (m_scaled.isNull() || m_scaled.size() != device) {
        m_scaled = QPixmap::fromImage(
            m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(area.topLeft(), m_scaled);
    if (m_rings.empty() && !m_dragBox)
        return;
    // Picture positions to widget pixels.
    const double sx = double(area.width()) / std::max(1, m_pixelSize.width());
    const double sy = double(area.height()) / std::max(1, m_pixelSize.height());
    auto onWidget = [&](QPointF p) {
        return QPointF(area.left() + p.x() * sx, area.top() + p.y() * sy);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const QPointF &p : m_rings) {
        const QPointF w = onWidget(p);
        // A wide white ring under a thin green one keeps each ring visible on both dark and light
        // pictures.
        painter.setPen(QPen(Qt::white, 2.5));
        painter.drawEllipse(w, 4, 4);
        painter.setPen(QPen(QColor(0, 160, 0), 1.2));
        painter.drawEllipse(w, 4, 4);
    }
    if (m_dragBox) {
        const QRectF box(onWidget(m_dragBox->topLeft()), onWidget(m_dragBox->bottomRight()));
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        // The box is normalized, as it may be dragged up or to the left.
        painter.drawRect(box.normalized());
    }
}

void PictureView::setRings(std::vector<QPointF> rings) {
    m_rings = std::move(rings);
    update();
}

void PictureView::setDragBox(std::optional<QRectF> box) {
    m_dragBox = box;
    update();
}

void PictureView::mouseMoveEvent(QMouseEvent *event) {
    const double pp = qm::twips::perPixel(this);
    emit mouseMoved(static_cast<float>(event->position().x() * pp),
                    static_cast<float>(event->position().y() * pp));
}

void PictureView::mousePressEvent(QMouseEvent *event) {
    const double pp = qm::twips::perPixel(this);
    emit mousePressed(event->button(), static_cast<float>(event->position().x() * pp),
                      static_cast<float>(event->position().y() * pp));
}

void PictureView::mouseReleaseEvent(QMouseEvent *event) {
    const double pp = qm::twips::perPixel(this);
    emit mouseReleased(event->button(), static_cast<float>(event->position().x() * pp),
                       static_cast<float>(event->position().y() * pp));
}

void PictureView::dragEnterEvent(QDragEnterEvent *event) {
    // Any drag carrying URLs is accepted here, and non-local ones are filtered out only on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent *event) {
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // A drop with no local file is left unaccepted and emits nothing.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}
