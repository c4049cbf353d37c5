#include "picture/picture_loader.h"

#include "picture/png_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "picture/jpeg_region_source.h"
#include "picture/oriented_source.h"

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

// A reduced JPEG keeps its own pixels readable by region; one the reader turns on reading (an
// orientation tag) is read in the file's orientation and turned as the shown copy is.
std::shared_ptr<const FullResolutionSource> jpegFullResolution(const QString &path, QSize size,
                                                               const QImageReader &reader) {
    auto stored = std::make_shared<JpegRegionSource>(path, size);
    const QImageIOHandler::Transformations turn = reader.transformation();
    if (turn == QImageIOHandler::TransformationNone)
        return stored;
    return std::make_shared<OrientedSource>(std::move(stored), turn);
}

} // namespace

std::optional<LoadedPicture> loadPictureFile(const QString &path, QSize screen) {
    // The reader would try the name again with every picture suffix appended: slow for an
    // absurdly long name, and it could open a different file than the one named.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    // PNG by its content, whatever the name says; everything else goes through Qt's readers.
    if (PngDecoder::isPng(path))
        return PngDecoder::decode(path, screen);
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
    std::shared_ptr<const FullResolutionSource> full;
    if (jpeg && screen.isValid()) {
        int factor = 1;
        while (factor < 8 && size.width() / (factor * 2) >= screen.width() &&
               size.height() / (factor * 2) >= screen.height())
            factor *= 2;
        if (factor > 1) {
            reader.setScaledSize(
                QSize((size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor));
            full = jpegFullResolution(path, size, reader);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QSize pixels = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        pixels.transpose();
    return LoadedPicture{std::move(image), pixels, std::move(full)};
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
