#include "levelling/turn_resampler.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Weights of the four pixels around a position t (0 <= t < 1) past the second, by the
// Mitchell-Netravali cubic (B = C = 1/3). They sum to 1 and keep a straight ramp straight, and
// their negative lobes are small: next to a dark line on white paper the kernel's overshoot
// beyond white is cut off, and Catmull-Rom's larger lobes would then move a thin line's centre
// by up to 0.045 pixels, this kernel's by 0.01.
inline void weights(float t, float w[4]) {
    // Within one pixel of the position, and between one and two pixels from it.
    const auto nearby = [](float x) { return ((7.0f / 6) * x - 2.0f) * x * x + 8.0f / 9; };
    const auto beyond = [](float x) {
        return (((-7.0f / 18) * x + 2.0f) * x - 10.0f / 3) * x + 16.0f / 9;
    };
    w[0] = beyond(1 + t);
    w[1] = nearby(t);
    w[2] = nearby(1 - t);
    w[3] = beyond(2 - t);
}

inline void addPixel(float acc[4], QRgb p, float w) {
    acc[0] += w * float(p & 0xff);
    acc[1] += w * float((p >> 8) & 0xff);
    acc[2] += w * float((p >> 16) & 0xff);
    acc[3] += w * float(p >> 24);
}

// The kernel overshoots next to sharp edges; premultiplied colours stay within their alpha.
inline QRgb toPixel(const float acc[4]) {
    const float a = std::clamp(acc[3], 0.0f, 255.0f);
    const auto channel = [a](float v) { return uint32_t(std::clamp(v, 0.0f, a) + 0.5f); };
    return (uint32_t(a + 0.5f) << 24) | (channel(acc[2]) << 16) | (channel(acc[1]) << 8) |
           channel(acc[0]);
}

} // namespace

void resampleTurned(const QImage &source, QPoint sourceOrigin, QSize pictureSize,
                    const SourceMap &map, QRgb background, QImage &out, const QRect &area) {
    const QRect have(sourceOrigin, source.size());
    const int width = pictureSize.width(), height = pictureSize.height();
    // The source's pixel for a picture pixel inside the picture; one the source lacks (it
    // should not) repeats the source's nearest edge.
    const auto at = [&](int x, int y) -> QRgb {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return background;
        const int sx = std::clamp(x, have.left(), have.right()) - have.left();
        const int sy = std::clamp(y, have.top(), have.bottom()) - have.top();
        return reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
    };
    for (int j = area.top(); j <= area.bottom(); ++j) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(j));
        for (int i = area.left(); i <= area.right(); ++i) {
            const double u = map.u0 + i * map.ui + j * map.uj;
            const double v = map.v0 + i * map.vi + j * map.vj;
            if (u < -3 || v < -3 || u > width + 2 || v > height + 2) {
                line[i] = background;
                continue;
            }
            const double fu = std::floor(u), fv = std::floor(v);
            const int x0 = int(fu) - 1, y0 = int(fv) - 1;
            float wu[4], wv[4];
            weights(float(u - fu), wu);
            weights(float(v - fv), wv);
            float acc[4] = {0, 0, 0, 0};
            if (x0 >= have.left() && y0 >= have.top() && x0 + 3 <= have.right() &&
                y0 + 3 <= have.bottom()) {
                for (int r = 0; r < 4; ++r) {
                    const QRgb *row =
                        reinterpret_cast<const QRgb *>(source.constScanLine(y0 + r - have.top())) +
                        (x0 - have.left());
                    float across[4] = {0, 0, 0, 0};
                    for (int c = 0; c < 4; ++c)
                        addPixel(across, row[c], wu[c]);
                    for (int k = 0; k < 4; ++k)
                        acc[k] += wv[r] * across[k];
                }
            } else {
                for (int r = 0; r < 4; ++r) {
                    float across[4] = {0, 0, 0, 0};
                    for (int c = 0; c < 4; ++c)
                        addPixel(across, at(x0 + c, y0 + r), wu[c]);
                    for (int k = 0; k < 4; ++k)
                        acc[k] += wv[r] * across[k];
                }
            }
            line[i] = toPixel(acc);
        }
    }
}

} // namespace qm
