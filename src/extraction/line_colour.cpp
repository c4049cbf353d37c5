#include "extraction/line_colour.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Compressed pictures (JPEG) keep the brightness at full resolution but smear the colour over
// neighbouring pixels. So covers are read mostly from the brightness, and the colour decides
// whether a pixel matches with a little less weight than the brightness.
constexpr double kCoverChroma = 0.35;
constexpr double kMatchChroma = 0.6;

// A pixel beyond the line's colour by more than this share is a stronger line of the same hue
// (a black axis over a grey curve), not this one.
constexpr double kBeyond = 1.0;

// Brightness and weighted colour differences (BT.601) of an RGB difference.
void weighted(const double d[3], double chroma, double out[3]) {
    const double y = 0.299 * d[0] + 0.587 * d[1] + 0.114 * d[2];
    out[0] = y;
    out[1] = chroma * 0.564 * (d[2] - y);
    out[2] = chroma * 0.713 * (d[0] - y);
}

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void difference(QRgb pixel, QRgb background, double d[3]) {
    d[0] = qRed(pixel) - qRed(background);
    d[1] = qGreen(pixel) - qGreen(background);
    d[2] = qBlue(pixel) - qBlue(background);
}

} // namespace

LineColour::LineColour(QRgb background, QRgb line, double tolerance)
    : m_background(background), m_line(line), m_tolerance(tolerance) {
    double d[3];
    difference(line, background, d);
    weighted(d, kCoverChroma, m_cover);
    weighted(d, kMatchChroma, m_match);
    m_coverNorm = dot(m_cover, m_cover);
    m_contrast = std::sqrt(dot(m_match, m_match));
}

LineColour::Reading LineColour::read(QRgb pixel) const {
    Reading r;
    if (m_coverNorm <= 0 || m_contrast <= 0)
        return r;
    double d[3], c[3], m[3];
    difference(pixel, m_background, d);
    weighted(d, kCoverChroma, c);
    weighted(d, kMatchChroma, m);
    r.cover = dot(c, m_cover) / m_coverNorm;
    const double along = dot(m, m_match) / m_contrast;
    const double length2 = dot(m, m);
    const double across = std::sqrt(std::max(0.0, length2 - along * along));
    r.strength = std::sqrt(length2) / m_contrast;
    r.matches = across <= m_tolerance && along <= m_contrast * (1 + kBeyond) + m_tolerance;
    return r;
}

} // namespace qm
