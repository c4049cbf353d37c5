#pragma once

#include "calibration/picture_placement.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <optional>
#include <vector>

// The picture control imgBild: draws its picture scaled to its own size from a copy made once
// per size, reports pointer positions in twips and accepts dropped files.
class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent);

    // pixelSize is the picture's own size; a large picture may be shown from a reduced image.
    void setPicture(const QImage &image, QSize pixelSize = QSize());
    const QImage &picture() const { return m_image; }
    QSize pixelSize() const { return m_pixelSize; }
    bool hasPicture() const { return !m_image.isNull(); }
    // Where the picture's pixels are drawn: the contents inside the border, in twips.
    qm::PicturePlacement placement() const;
    // Small rings over the picture at picture positions (found points); none clears them.
    void setRings(std::vector<QPointF> rings);
    const std::vector<QPointF> &rings() const { return m_rings; }
    // A dashed box over the picture between two picture positions, while it is dragged.
    void setDragBox(std::optional<QRectF> box);

signals:
    // X, Y in twips relative to the control's top-left corner.
    void mouseMoved(float x, float y);
    void mousePressed(Qt::MouseButton button, float x, float y);
    void mouseReleased(Qt::MouseButton button, float x, float y);
    void filesDropped(const QStringList &paths);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QImage m_image;
    QSize m_pixelSize;
    QPixmap m_scaled; // m_image at the last drawn size
    std::vector<QPointF> m_rings;
    std::optional<QRectF> m_dragBox;
};
