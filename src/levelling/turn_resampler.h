#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// Resampling of a turned picture with a bicubic (Mitchell-Netravali) kernel, shared by the turned
// source and the turned shown copy so both give the same pixels.
namespace qm {

// Where an output pixel is taken from: for the output pixel (i, j) of the image filled, the
// source position in pixel indices (a pixel's centre at whole numbers) is (u, v) =
// (u0 + i ui + j uj, v0 + i vi + j vj). Turns and scales are affine, so three numbers per
// coordinate say it all.
struct SourceMap {
    double u0 = 0, ui = 1, uj = 0;
    double v0 = 0, vi = 0, vj = 1;
};

// Fills `area` of `out` (ARGB32_Premultiplied) from `source` (ARGB32_Premultiplied), which
// holds the pixels of the picture's rectangle starting at `sourceOrigin` in a picture of
// `pictureSize`. Beyond the picture lies `background` (premultiplied), so the picture's edges
// come out smooth; the source should cover every pixel of the picture the kernel reaches.
void resampleTurned(const QImage &source, QPoint sourceOrigin, QSize pictureSize,
                    const SourceMap &map, QRgb background, QImage &out, const QRect &area);

} // namespace qm
