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
    return m_image.copy(clipped);
}

} // namespace qm
