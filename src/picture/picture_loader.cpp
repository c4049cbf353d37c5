#include "picture/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace qm {
namespace {

// libjpeg pads a cut-off file with grey and calls it a warning; a picture without its end
// marker is broken, not half a chart.
bool jpegLooksComplete(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const qint64 tail = std::min<qint64>(size, 64 * 1024);
    if (!f.seek(size - tail))
        return false;
    return f.read(tail).contains(QByteArrayLiteral("\xFF\xD9"));
}

} // namespace

std::optional<LoadedPicture> loadPictureFile(const QString &path, QSize screen) {
    // The reader would try the name again with every picture suffix appended: slow for an
    // absurdly long name, and it could open a different file than the one named.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMiB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return std::nullopt;
    const QByteArray format = reader.format();
    const bool jpeg = format == "jpeg" || format == "jpg";
    if (jpeg && !jpegLooksComplete(path))
        return std::nullopt;
    if (jpeg && screen.isValid()) {
        int factor = 1;
        while (factor < 8 && size.width() / (factor * 2) >= screen.width() &&
               size.height() / (factor * 2) >= screen.height())
            factor *= 2;
        if (factor > 1)
            reader.setScaledSize(
                QSize((size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QSize pixels = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        pixels.transpose();
    return LoadedPicture{std::move(image), pixels, nullptr};
}

QStringList pictureFilePatterns() {
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const char *suffix : {"bmp", "jpg", "jpeg", "gif", "png", "tif", "tiff", "webp"}) {
        if (supported.contains(QByteArray(suffix)))
            patterns << QStringLiteral("*.") + QLatin1String(suffix);
    }
    return patterns;
}

} // namespace qm
