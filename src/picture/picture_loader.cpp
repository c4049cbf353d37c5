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

// Qt's GIF reader fills what a cut-off file lacks with the background and reports success; the
// shown (first) image is whole only when its data sub-blocks run to their terminator.
bool gifLooksComplete(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 13)
        return false;
    const qint64 size = f.size();
    const uchar *const data = f.map(0, size);
    if (!data)
        return false;
    qint64 at = 0;
    const auto colourTable = [](uchar flags) -> qint64 {
        return (flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0;
    };
    // Steps over data sub-blocks up to and including the empty one that ends them.
    const auto skipSubBlocks = [&] {
        while (at < size) {
            const uchar length = data[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    at = 13 + colourTable(data[10]); // header, screen descriptor, global colour table
    while (at < size) {
        const uchar introducer = data[at++];
        if (introducer == 0x21) { // extension: its label, then sub-blocks
            ++at;
            if (!skipSubBlocks())
                return false;
        } else if (introducer == 0x2C) { // image: descriptor, colour table, LZW code size, data
            if (at + 9 > size)
                return false;
            at += 9 + colourTable(data[at + 8]) + 1;
            return skipSubBlocks();
        } else {
            return false; // the trailer before any image, or no GIF block at all
        }
    }
    return false;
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

std::optional<LoadedPicture> loadPictureFile(const QString &path, QSize screen,
                                             PictureRefusal *refusal) {
    // The reader would try the name again with every picture suffix appended: slow for an
    // absurdly long name, and it could open a different file than the one named.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    // PNG by its content, whatever the name says; everything else goes through Qt's readers.
    if (PngDecoder::isPng(path))
        return PngDecoder::decode(path, screen, refusal);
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
    if (format == "gif" && !gifLooksComplete(path))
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
