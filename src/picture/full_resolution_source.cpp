#include "picture/full_resolution_source.h"

#include <QPainter>
#include <cmath>

namespace qm {
namespace {

// As large as a picture may be decoded (kAllocationLimitMiB of the loader).
constexpr double kMaxBytes = 1024.0 * 1024 * 1024;

} // namespace

QImage FullResolutionSource::scaledRegion(const QRect &rect, double scale) const {
    if (!(scale > 0) || !std::isfinite(scale))
        return QImage();
    const QSize own = size();
    const QRect drawn(0, 0, int(std::min(std::ceil(own.width() * scale), 2.0e9)),
                      int(std::min(std::ceil(own.height() * scale), 2.0e9)));
    const QRect clipped = rect.intersected(drawn);
    if (clipped.isEmpty() || double(clipped.width()) * clipped.height() * 4 > kMaxBytes)
        return QImage();
    // The own pixels that reach into the clipped rectangle.
    const int x0 = int(std::floor(clipped.left() / scale));
    const int y0 = int(std::floor(clipped.top() / scale));
    const int x1 = int(std::ceil((clipped.right() + 1) / scale));
    const int y1 = int(std::ceil((clipped.bottom() + 1) / scale));
    const QRect source = QRect(x0, y0, x1 - x0, y1 - y0).intersected(QRect(QPoint(), own));
    const QImage pixels = region(source);
    if (pixels.isNull() || pixels.size() != source.size())
        return QImage();
    QImage out(clipped.size(), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    out.fill(Qt::white);
    QPainter painter(&out);
    // Sharp squares: every own pixel fills the finer pixels whose centres it covers.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(-clipped.left(), -clipped.top());
    painter.scale(scale, scale);
    painter.drawImage(source.topLeft(), pixels);
    return out;
}

} // namespace qm
