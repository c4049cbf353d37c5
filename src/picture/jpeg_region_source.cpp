#include "picture/jpeg_region_source.h"

#include "picture/picture_loader.h"

#include <QFileInfo>
#include <QImageReader>

namespace qm {

JpegRegionSource::JpegRegionSource(const QString &path, QSize size) : m_path(path), m_size(size) {}

QImage JpegRegionSource::region(const QRect &rect) const {
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), m_size));
    if (clipped.isEmpty() || !QFileInfo(m_path).isFile())
        return QImage();
    // One reader per call: the source is read from several threads at once.
    QImageReader reader(m_path, "jpeg");
    reader.setAllocationLimit(kAllocationLimitMiB);
    reader.setAutoTransform(false);
    // A file replaced by a different picture since it was loaded gives nothing rather than
    // pixels from the wrong place.
    if (reader.size() != m_size)
        return QImage();
    reader.setClipRect(clipped);
    QImage image = reader.read();
    if (image.isNull() || image.size() != clipped.size())
        return QImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace qm
