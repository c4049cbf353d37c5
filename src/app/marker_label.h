#pragma once

#include <QLabel>

// One of the four axis markers: a coloured bar that reports press, move and release with the
// pointer position in twips relative to itself. Qt keeps the mouse grabbed by the pressed
// marker until the release.
class MarkerLabel : public QLabel {
    Q_OBJECT
public:
    explicit MarkerLabel(QWidget *parent);

    void setBackColour(const QColor &colour);
    QColor backColour() const { return m_colour; }

signals:
    void pressed(float x, float y);
    void moved(float x, float y);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
};
