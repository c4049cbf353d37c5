#pragma once

#include "calibration/calibration.h"
#include "calibration/picture_placement.h"

#include <QPointF>
#include <optional>

namespace qm {

// A value pair of the plot.
struct PlotValue {
    double x = 0;
    double y = 0;
};

// What the window's calibration is made of, as its controls hold it.
struct WindowCalibration {
    Markers markers;
    AxisTexts axes;
    bool logX = false;
    bool logY = false;
    TwipsRect picture; // imgBild in the main frame
    TwipsRect drawn; // where the picture's pixels lie, twips relative to imgBild; empty: all of it
    QSize pixels;    // the picture's own size
};

// The one mapping from a picture position to a value pair and back. Picture positions are
// pixels as floats: pixel i covers [i, i+1), its centre is i + 0.5; y runs down.
class PlotMapping {
public:
    // One axis: two picture coordinates (x for the X axis, y for the Y axis) and the axis
    // coordinates there. On a log axis the axis coordinate is the exponent: the value is
    // 10 to its power.
    struct Axis {
        double p0 = 0;
        double u0 = 0;
        double p1 = 1;
        double u1 = 1;
        bool log = false;
    };

    PlotMapping() = default;
    PlotMapping(Axis x, Axis y) : m_x(x), m_y(y) {}

    // The window's mapping: the axes from the markers' centre lines and tick centres and the
    // axis texts (exponents on a log axis), the picture where imgBild shows it.
    static PlotMapping fromWindow(const WindowCalibration &window);

    // An axis from two picture coordinates and the values there as the axis' labels read
    // them (not exponents); empty when the two coordinates coincide, or on a log axis when
    // a value is not positive.
    static std::optional<Axis> axisFromValues(double p0, double v0, double p1, double v1, bool log);

    // The value pair at a picture position.
    PlotValue value(QPointF picture) const;
    // The picture position of a value pair; empty when an axis maps every position to one
    // value, or a log axis is asked for a value that is not positive.
    std::optional<QPointF> picture(PlotValue value) const;

    // The value pair at X, Y, twips relative to imgBild as a pointer event gives them, with
    // the readout's own arithmetic (single-precision sums with imgBild's corner), so what
    // lblCoords shows never depends on the way round through picture pixels.
    PlotValue valueAtTwips(float X, float Y) const;
    // Twips relative to imgBild to a picture position, and back.
    QPointF picturePosition(QPointF twips) const { return m_placement.picturePosition(twips); }
    QPointF twipsPosition(QPointF picture) const { return m_placement.twipsPosition(picture); }
    const PicturePlacement &placement() const { return m_placement; }

    const Axis &xAxis() const { return m_x; }
    const Axis &yAxis() const { return m_y; }

private:
    // The calibration in twips of the main frame, as the readout computes it.
    struct Twips {
        float pictureLeft = 0;
        float pictureTop = 0;
        double originX = 0;
        double originY = 0;
        double startX = 0;
        double startY = 0;
        double kx = 0;
        double ky = 0;
    };

    Axis m_x;
    Axis m_y;
    PicturePlacement m_placement;
    std::optional<Twips> m_twips; // only for a mapping made from the window
};

} // namespace qm
