#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

namespace qm {
class RegionTiles;
}

// The loupe's picture: the pixels around a centre as sharp squares, magnified, with a
// cross-hair. Over it the pointer picks a fine position: the centre plus the pointer's offset
// from the middle divided by the magnification.
class LoupeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinMagnification = 2;
    static constexpr int kMaxMagnification = 32;

    LoupeView(qm::RegionTiles &tiles, QWidget *parent);

    QPointF centre() const { return m_centre; }
    // Ignored while the pointer is over the loupe: the centre then stays where it was.
    void setCentre(QPointF centre);
    int magnification() const { return m_magnification; }
    void setMagnification(int magnification);
    // Where the cross-hair points: the centre of the screen pixel under the pointer while it is
    // over the loupe, else the centre.
    QPointF finePosition() const;
    bool pointerInside() const { return m_pointer.has_value(); }
    // A ring at a snapped position until the centre moves; empty clears it.
    void setMark(std::optional<QPointF> mark);
    std::optional<QPointF> mark() const { return m_mark; }
    // Small rings at found points (picture positions) until they are set anew.
    void setRings(std::vector<QPointF> rings);
    const std::vector<QPointF> &rings() const { return m_rings; }
    // The picture pixels that reach into the view.
    QRect shownPixels() const;
    // The pixels of the picture drawn magnification times finer that reach into the view.
    QRect finerPixels() const;
    // The widget position that shows a picture position.
    QPointF toWidget(QPointF position) const;

signals:
    // The fine position changed (pointer move, centre step, magnification).
    void fineMoved(QPointF position);
    // Left click, Space or Enter at the fine position.
    void placeRequested(QPointF position);
    void magnificationChanged(int magnification);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The centre of the middle screen pixel, which shows the centre point.
    QPointF middle() const { return QPointF(width() / 2 + 0.5, height() / 2 + 0.5); }
    // The screen pixel under the pointer, or the middle one.
    QPoint crossPixel() const;

    qm::RegionTiles &m_tiles;
    QPointF m_centre;
    int m_magnification = 8;
    std::optional<QPointF> m_pointer; // widget position while the pointer is over the view
    std::optional<QPointF> m_mark;
    std::vector<QPointF> m_rings;
    int m_wheelRest = 0; // wheel angle not yet turned into a step
};
