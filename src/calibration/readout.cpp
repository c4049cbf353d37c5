/*
 * Computes the pointer readout. It builds a PlotMapping from the input's markers, axis texts and
 * imgBild corner, then reads the value pair at the pointer through valueAtTwips. The caption
 * writes both values with their output patterns on two lines.
 */
#include "calibration/readout.h"

#include "common/numbers.h"

namespace qm {
namespace {

PlotMapping mappingOf(const ReadoutInput &in) {
    WindowCalibration window;
    window.markers = in.markers;
    window.axes = in.axes;
    window.logX = in.logX;
    window.logY = in.logY;
    // Only the corner matters here, because valueAtTwips uses the twips arithmetic and not the
    // picture placement.
    window.picture = {in.pictureLeft, in.pictureTop, 0, 0};
    return PlotMapping::fromWindow(window);
}

} // namespace

ReadoutValues readoutValues(const ReadoutInput &in) {
    const PlotValue v = mappingOf(in).valueAtTwips(in.x, in.y);
    return {v.x, v.y};
}

std::optional<QString> readoutCaption(const ReadoutInput &in) {
    return readoutCaption(mappingOf(in), in.x, in.y, in.formatX, in.formatY);
}

std::optional<QString> readoutCaption(const PlotMapping &mapping, float X, float Y,
                                      const QString &formatX, const QString &formatY) {
    const PlotValue v = mapping.valueAtTwips(X, Y);
    const auto fx = formatWithPattern(v.x, formatX);
    const auto fy = formatWithPattern(v.y, formatY);
    // If either pattern fails, there is no caption at all rather than a one-line one.
    if (!fx || !fy)
        return std::nullopt;
    return *fx + QStringLiteral("\r\n") + *fy;
}

} // namespace qm
