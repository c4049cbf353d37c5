#pragma once

#include "calibration/plot_mapping.h"
#include "extraction/curve_tracer.h"

#include <QPointF>
#include <vector>

namespace qm {

// A point of a curve's output: where it lies on the picture and its values.
struct CurvePoint {
    QPointF picture;
    PlotValue value;
};

// Turns a followed curve into the points the user asked for, interpolated along the traced
// centre line (smoothly across bridged gaps and crossings), in the curve's order.
class CurveSampling {
public:
    // An open curve turned round when it runs against the X axis, so its values rise in X.
    static void orientAlongX(TracedCurve &curve, const PlotMapping &mapping);

    // One point every `every` picture pixels along the line, from its first point on.
    static std::vector<CurvePoint> every(const TracedCurve &curve, const PlotMapping &mapping,
                                         double every);

    // A point wherever the line passes an X value start + k · step (start: the X axis' start
    // value); on a log X axis the steps are steps of the exponent. The X values are these
    // multiples exactly, so two curves sampled with one step share them. Empty for a step
    // that is not positive.
    static std::vector<CurvePoint> atStep(const TracedCurve &curve, const PlotMapping &mapping,
                                          double step);

    // The traced centre line with the stretches between distant points filled in smoothly.
    static std::vector<QPointF> centreLine(const TracedCurve &curve);
};

} // namespace qm
