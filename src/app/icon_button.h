#pragma once

#include <QLabel>

#include <functional>

// A picture box used as an icon button: no border while its mode is off, a single border while
// it is on; a click runs its handler.
class IconButton : public QLabel {
    Q_OBJECT
public:
    using Painter = std::function<QPixmap(QSize logical, qreal dpr)>;
    IconButton(Painter painter, QWidget *parent);

    // 0 none, 1 single.
    void setBorderStyle(int style);
    int borderStyle() const { return m_border; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void repaintIcon();
    Painter m_painter;
    int m_border = 0;
};
