/*
 * Serves the levelled picture's pixels on demand. region clips the request to the picture, builds
 * an affine SourceMap from LevelTurn::toOriginal, then walks the output in kBlock squares: each
 * block reads just the original pixels its kernel reaches and hands them to resampleTurned.
 * levelledSource chooses between passing the source through and wrapping it.
 */
#include "levelling/turned_source.h"

#include "levelling/turn_resampler.h"

#include <algorithm>
#include <cmath>

namespace qm {

TurnedSource::TurnedSource(std::shared_ptr<const FullResolutionSource> picture, double degrees,
                           QRgb background)
    : m_picture(std::move(picture)), m_turn(m_picture->size(), degrees), m_background(background) {}

QImage TurnedSource::region(const QRect &rect) const {
    const QSize pictureSize = size();
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), pictureSize));
    // A request wholly outside the picture gives a null image.
    if (clipped.isEmpty())
        return {};
    QImage out(clipped.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    const QRgb background = qPremultiply(m_background);
    // The result may stay RGB32 only while the background is opaque and every block read is RGB32;
    // any other block clears this.
    bool opaque = qAlpha(m_background) == 255;

    // Output pixel (i, j) of `out` has its centre at clipped.topLeft() + (i, j) + 0.5 in the
    // levelled picture; its source index is the original position less half a pixel.
    SourceMap map;
    // The map is affine, so three evaluations fix it: the index of output pixel (0, 0), and the
    // steps one pixel right and one pixel down taken from it.
    const auto index = [&](double i, double j) {
        const QPointF q = m_turn.toOriginal(QPointF(clipped.x() + i + 0.5, clipped.y() + j + 0.5));
        return QPointF(q.x() - 0.5, q.y() - 0.5);
    };
    const QPointF origin = index(0, 0), right = index(1, 0) - origin, down = index(0, 1) - origin;
    map = {origin.x(), right.x(), down.x(), origin.y(), right.y(), down.y()};

    const QRect picture(QPoint(0, 0), pictureSize);
    for (int top = 0; top < clipped.height(); top += kBlock) {
        for (int left = 0; left < clipped.width(); left += kBlock) {
            const QRect block(left, top, std::min(kBlock, clipped.width() - left),
                              std::min(kBlock, clipped.height() - top));
            // The source pixels the kernel reaches from the block's four corners.
            double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
            // An affine map takes a rectangle's extremes at its corners, so the four corners bound
            // every position in the block.
            for (const QPoint c :
                 {block.topLeft(), block.topRight(), block.bottomLeft(), block.bottomRight()}) {
                const double u = map.u0 + c.x() * map.ui + c.y() * map.uj;
                const double v = map.v0 + c.x() * map.vi + c.y() * map.vj;
                u0 = std::min(u0, u);
                u1 = std::max(u1, u);
                v0 = std::min(v0, v);
                v1 = std::max(v1, v);
            }
            // From floor - 1 to floor + 2 are the kernel's four taps per axis; positions beyond
            // the picture take the background inside resampleTurned, so only the picture's part is
            // read.
            const QRect need = QRect(QPoint(int(std::floor(u0)) - 1, int(std::floor(v0)) - 1),
                                     QPoint(int(std::floor(u1)) + 2, int(std::floor(v1)) + 2))
                                   .intersected(picture);
            // The whole block maps beyond the picture and is background.
            if (need.isEmpty()) {
                for (int y = block.top(); y <= block.bottom(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
                    std::fill(line + block.left(), line + block.right() + 1, background);
                }
                continue;
            }
            QImage source = m_picture->region(need);
            // A failed or short read fails the whole region.
            if (source.isNull() || source.size() != need.size())
                return {};
            if (source.format() == QImage::Format_RGB32) {
                // RGB32 alpha bytes are all 0xff, so its pixels are already valid premultiplied
                // ones and need no conversion.
                source.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            } else {
                opaque = false;
                source.convertTo(QImage::Format_ARGB32_Premultiplied);
            }
            resampleTurned(source, need.topLeft(), pictureSize, map, background, out, block);
        }
    }
    if (opaque) {
        // With full alpha everywhere, premultiplied and straight colours are equal, so only the
        // format tag changes; otherwise the premultiplied result is converted to straight ARGB32.
        out.reinterpretAsFormat(QImage::Format_RGB32);
        return out;
    }
    return out.convertToFormat(QImage::Format_ARGB32);
}

std::shared_ptr<const FullResolutionSource>
levelledSource(std::shared_ptr<const FullResolutionSource> picture, double degrees,
               QRgb background) {
    // A zero angle returns the same pointer untouched, and a null picture comes back null.
    if (degrees == 0 || !picture)
        return picture;
    return std::make_shared<TurnedSource>(std::move(picture), degrees, background);
}

} // namespace qm
