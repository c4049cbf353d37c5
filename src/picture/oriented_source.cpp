/*
 * Presents a stored full-resolution source turned the way its orientation flags ask, so callers
 * work only in the pixels of the shown picture. size swaps width and height for a quarter turn,
 * and storedPixel maps one shown pixel back to the file's pixel. region maps a shown rectangle to
 * the stored rectangle, reads it, then mirrors and turns the pixels into shown orientation.
 * prepare passes straight to the stored source.
 */
#include "picture/oriented_source.h"

#include <QTransform>
#include <algorithm>

namespace qm {

OrientedSource::OrientedSource(std::shared_ptr<const FullResolutionSource> stored,
                               QImageIOHandler::Transformations turn)
    : m_stored(std::move(stored)), m_turn(turn) {}

QSize OrientedSource::size() const {
    const QSize s = m_stored->size();
    return (m_turn & QImageIOHandler::TransformationRotate90) ? s.transposed() : s;
}

// Qt's readers mirror first (left-right, top-bottom), then turn a quarter clockwise; this undoes
// those steps for one pixel.
QPoint OrientedSource::storedPixel(QPoint shown) const {
    const QSize s = m_stored->size();
    QPoint mirrored = shown;
    // Undoes the quarter turn. With a stored 4x3 picture, shown (0,0) gives (0, 3-1-0) = (0,2):
    // the stored bottom-left pixel shows at the top left.
    if (m_turn & QImageIOHandler::TransformationRotate90)
        mirrored = QPoint(shown.y(), s.height() - 1 - shown.x());
    return QPoint((m_turn & QImageIOHandler::TransformationMirror) ? s.width() - 1 - mirrored.x()
                                                                   : mirrored.x(),
                  (m_turn & QImageIOHandler::TransformationFlip) ? s.height() - 1 - mirrored.y()
                                                                 : mirrored.y());
}

QImage OrientedSource::region(const QRect &rect) const {
    // Clipping to the shown size keeps both corners inside the stored picture once mapped back.
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), size()));
    if (clipped.isEmpty())
        return {};
    // The two corner pixels, whichever way round they end up.
    const QPoint a = storedPixel(clipped.topLeft());
    const QPoint b = storedPixel(clipped.bottomRight());
    const QRect stored(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    QImage pixels = m_stored->region(stored);
    // A short or missing read gives an empty image rather than a misplaced one.
    if (pixels.isNull() || pixels.size() != stored.size())
        return {};
    // Mirroring before turning matches storedPixel's inverse. A shown 3x2 region under a quarter
    // turn reads stored 2x3, and turning it restores 3x2.
    pixels = std::move(pixels).mirrored(bool(m_turn & QImageIOHandler::TransformationMirror),
                                        bool(m_turn & QImageIOHandler::TransformationFlip));
    if (m_turn & QImageIOHandler::TransformationRotate90)
        pixels = pixels.transformed(QTransform().rotate(90));
    return pixels;
}

} // namespace qm
