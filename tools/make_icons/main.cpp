// Writes the program's icon and the project file's icon as PNG files in several sizes and the
// project file's icon as one multi-size qlm.ico: make_icons <output folder>.
#include "common/ui/drawings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

QByteArray pngBytes(const QPixmap &pixmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

template <typename T> void append(QByteArray &out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// An ICO file whose entries are PNG images: a 6-byte header, a 16-byte directory entry per
// image, then the images.
QByteArray icoFile(const QList<QPair<int, QByteArray>> &images) {
    QByteArray out;
    append<quint16>(out, 0); // reserved
    append<quint16>(out, 1); // type: icon
    append<quint16>(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const auto &[size, png] : images) {
        out.append(char(size >= 256 ? 0 : size)); // width, 0 means 256
        out.append(char(size >= 256 ? 0 : size)); // height
        out.append(char(0));                      // no palette
        out.append(char(0));                      // reserved
        append<quint16>(out, 1);                  // colour planes
        append<quint16>(out, 32);                 // bits per pixel
        append<quint32>(out, quint32(png.size()));
        append<quint32>(out, offset);
        offset += quint32(png.size());
    }
    for (const auto &image : images)
        out.append(image.second);
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_icons: cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    QList<QPair<int, QByteArray>> fileIcons;
    for (int size : kSizes) {
        const QByteArray app = pngBytes(qm::drawings::appIcon(size));
        const QByteArray project = pngBytes(qm::drawings::projectFileIcon(size));
        ok &= writeFile(folder.filePath(QStringLiteral("quillmeter-%1.png").arg(size)), app);
        ok &= writeFile(folder.filePath(QStringLiteral("qlm-%1.png").arg(size)), project);
        fileIcons.append({size, project});
    }
    ok &= writeFile(folder.filePath(QStringLiteral("qlm.ico")), icoFile(fileIcons));
    return ok ? 0 : 1;
}
