#pragma once

#include <QColor>
#include <QLabel>

// A label of the settings dialog that the user clicks to choose a value: a colour swatch, a
// bordered box or a pointer picture.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent);

    // Filled with this colour under its picture and border; an invalid colour fills nothing.
    void setBackColour(const QColor &colour);
    QColor backColour() const { return m_colour; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
    bool m_pressed = false;
};
