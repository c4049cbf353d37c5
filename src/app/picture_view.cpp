#include "app/picture_view.h"

#include "common/ui/twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setAcceptDrops(true);
}

void PictureView::setPicture(const QImage &image, QSize pixelSize) {
    m_image = image;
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
    const QSize device = (QSizeF(area.size()) * dpr).toSize();
    if (m_scaled.isNull() || m_scaled.size() != device) {
        m_scaled = QPixmap::fromImage(
            m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(area.topLeft(), m_scaled);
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

void PictureView::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent *event) {
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}
