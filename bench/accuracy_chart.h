#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSize>

class QPainter;

namespace bench {

struct DrawnChart {
    QImage image;
    // The axis-end dots (top of the Y axis, right of the X axis), then the data markers, where
    // they lie in the chart before its turn: in the levelled picture.
    QList<QPointF> centres;
    QLineF xAxis; // the X axis' centre line, likewise
};

// How a chart's axes and dots are drawn: by QPainter, or with each pixel's exactly covered area.
// QPainter rounds a path's corners to 1/64 pixel, which tilts a long turned axis by up to a few
// ten-thousandths of a degree and moves a dot's centre by up to a hundredth of a pixel,
// differently at every turn; a turned chart is set against a straight one in exact drawing.
enum class Drawing { Painter, Exact };

// A chart of the accuracy benchmark: axes, two small dots at the axis ends and anti-aliased
// round markers 5 to 9 pixels across at sub-pixel centres, at least 16 pixels apart, on white.
// Turned by `degrees` about the picture's centre as qm::LevelTurn has it; the markers are the
// same for every turn of a size and `layout` (another layout, other places and sizes; 0 the
// size's own).
DrawnChart drawAccuracyChart(QSize size, int markers, double degrees = 0,
                             Drawing drawing = Drawing::Painter, quint32 layout = 0);

// The same chart drawn by `p` in pixels of a picture of `size`, on the paper it has (a PDF
// page, say); no image.
DrawnChart paintAccuracyChart(QPainter &p, QSize size, int markers, double degrees = 0);

} // namespace bench
