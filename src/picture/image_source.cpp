#include "picture/image_source.h"

namespace qm {

ImageSource::ImageSource(const QImage &image)
    : m_image(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                  ? image
                  : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                  : QImage::Format_RGB32)) {}

QImage ImageSource::region(const QRect &rect) const {
    const QRect clipped = rect.intersected(m_image.rect());
    if (clipped.isEmpty())
        return QImage();
    // The region shares the picture's pixels instead of copying them (a band across a large
    // picture would take fresh memory from the system on every read): it holds a reference
    // to them, and whoever writes to it gets a copy of its own first.
    auto *kept = new QImage(m_image);
    const uchar *first = kept->constScanLine(clipped.top()) + qsizetype(clipped.left()) * 4;
    return QImage(
        first, clipped.width(), clipped.height(), kept->bytesPerLine(), kept->format(),
        [](void *image) { delete static_cast<QImage *>(image); }, kept);
}

} // namespace qm
