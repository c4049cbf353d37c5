/*
 * Builds in memory the broken, oversized and mislabelled files that hostile-input tests and a soak
 * driver open, each paired with the outcome they expect. Small helpers paint and encode a picture,
 * make seeded random bytes, forge a PNG header and lay out a project text around a picture line
 * and a point list. files() combines these into a list of File records, and callers write each
 * record's bytes under its name with writeFile.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <vector>

// Broken, huge and disguised files, shared by the hostile-input tests and the soak driver.
namespace hostile {

// Every project line ends in CR LF; the odd-bytes case below swaps some of these for a lone CR or
// LF.
inline const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// White picture with one diagonal stroke, 3 pixels wide, running from lower left to upper right 10
// pixels inside the edges, so a decoded copy is never blank.
inline QImage painted(QSize size, QColor line) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(line, 3));
    p.drawLine(10, size.height() - 10, size.width() - 10, 10);
    return image;
}

// Encodes through a QBuffer into a byte array, so no file is needed; the result of save is not
// checked.
inline QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray randomBytes(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    // A fixed seed keeps a failure reproducible.
    QRandomGenerator gen(20240613u + quint32(n));
    // Whole 32-bit words come first, then the tail byte by byte: for n = 4099, fillRange fills
    // 1024 words (bytes 0 to 4095) and the loop fills bytes 4096 to 4098.
    gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), n / 4);
    for (qsizetype i = n / 4 * 4; i < n; ++i)
        bytes[i] = char(gen.generate());
    return bytes;
}

// A PNG whose header claims a size no memory holds, with a valid CRC so decoders believe it.
inline QByteArray hugePngHeader() {
    // The chunk type followed by its data; the CRC below covers exactly these bytes and nothing
    // else.
    QByteArray ihdr("IHDR");
    char dims[8];
    // Width and height are both 100000, so a decoder that sized a buffer from them would need
    // 10^10 pixels, 30 GB at 3 bytes each.
    qToBigEndian<quint32>(100000, dims);
    qToBigEndian<quint32>(100000, dims + 4);
    ihdr.append(dims, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bit RGB
    // CRC-32 over type and data, as PNG computes it.
    quint32 crc = 0xffffffffu;
    for (char c : ihdr) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char len[4];
    // The chunk length counts only the data (8 dimension bytes plus the 5 above), not the type or
    // the CRC.
    qToBigEndian<quint32>(13, len);
    png.append(len, 4);
    png.append(ihdr);
    char crcBytes[4];
    qToBigEndian<quint32>(crc, crcBytes);
    png.append(crcBytes, 4);
    // A little image data that never completes the picture.
    png.append(randomBytes(4096));
    return png;
}

// A project as the program writes it: 35 value lines, then the point list and the statistics.
inline QByteArray project(const QByteArray &pictureLine, const QByteArray &pointList) {
    // These are 34 lines; with the picture line in front they make the 35 value lines.
    const char *rest[] = {
        "Form1.WindowState:0",
        "Form.Width:10500",
        "Form.Height:8250",
        "Form.Left:600",
        "Form.Top:450",
        "lblXAchse.Left:900",
        "lblXAchse.Width:5100",
        "lblXAchse.Height:42",
        "lblXAchse.Top:6600",
        "lblXTick.Left:5850",
        "lblXTick.Width:42",
        "lblXTick.Height:240",
        "lblXTick.Top:6510",
        "lblYAchse.Left:960",
        "lblYAchse.Width:42",
        "lblYAchse.Height:3900",
        "lblYAchse.Top:2700",
        "lblYTick.Left:870",
        "lblYTick.Width:240",
        "lblYTick.Height:42",
        "lblYTick.Top:2880",
        "txtStartX:0",
        "txtStartY:0",
        "txtEndeX:100",
        "txtEndeY:100",
        "chkLogX:0",
        "chkLogY:0",
        "txtFormatX:0.00",
        "txtFormatY:0.00",
        "txtAchsendicke:3",
        "txtAchsenfarbe:9",
        "txtMausCursorBild:10",
        "txtMausCursorAchsen:1",
        "chkBildStretch:0",
    };
    QByteArray t = pictureLine + kCrLf;
    for (const char *line : rest)
        t += QByteArray(line) + kCrLf;
    // The list gets one CR LF after it, so a list without a trailing line end, as files() builds
    // it, still ends its last line before the end marker.
    t += "//txtErg Anfang:" + kCrLf + pointList + kCrLf;
    t += "txtErg Ende:\\\\" + kCrLf;
    // The statistics section is left empty: one blank line between its two markers.
    t += "//txtAvg Anfang:" + kCrLf + kCrLf;
    t += "txtAvg Ende:\\\\" + kCrLf;
    return t;
}

// True only when the file opened and every byte was written; a short write counts as failure.
inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What opening a file must do to a window that shows a good 400 x 300 picture named good.png.
enum class Expect { KeepsPicture, LoadsPicture, Project, NotAProject };

struct File {
    const char *description;
    QString name;
    QByteArray bytes;
    Expect expect;
};

// Every hostile file, made afresh (some are megabytes).
inline std::vector<File> files() {
    std::vector<File> out;
    // Keeping only the first half of a 640 x 480 JPEG leaves a file that starts like a picture but
    // stops inside its image data.
    const QByteArray jpeg = encoded(painted(QSize(640, 480), Qt::blue), "JPEG");
    out.push_back({"JPEG cut in half", QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2),
                   Expect::KeepsPicture});
    out.push_back(
        {"zero-byte picture", QStringLiteral("empty.png"), QByteArray(), Expect::KeepsPicture});
    // The content is a real PNG while the name says .jpg, so the picture is expected to replace
    // good.png, going by content rather than name.
    out.push_back({"PNG named .jpg", QStringLiteral("disguised.jpg"),
                   encoded(painted(QSize(123, 77), Qt::red), "PNG"), Expect::LoadsPicture});
    out.push_back({"text named .png", QStringLiteral("text.png"),
                   QByteArray("this is no picture\r\nat all\r\n"), Expect::KeepsPicture});
    out.push_back({"PNG header of 100000 x 100000", QStringLiteral("huge.png"), hugePngHeader(),
                   Expect::KeepsPicture});
    // 5 << 20 is 5242880 bytes.
    out.push_back({"5 MB of random bytes as .qlm", QStringLiteral("random.qlm"),
                   randomBytes(5 << 20), Expect::NotAProject});

    QByteArray points;
    // 14 bytes per line is an upper bound: the longest line, "199999\t976.5" plus CR LF, is 6 + 1
    // + 3 + 2 + 2 = 14.
    points.reserve(200000 * 14);
    for (int i = 0; i < 200000; ++i)
        points += QByteArray::number(i) + "\t" + QByteArray::number(i % 977) + ".5" + kCrLf;
    // Drops the last CR LF, because project() adds one after the list.
    points.chop(2);
    out.push_back({"200000 points in .qlm", QStringLiteral("points.qlm"),
                   project("Bild:good.png", points), Expect::Project});
    // 20 << 20 bytes of 'A' in the picture line alone; everything after it is well formed.
    out.push_back({"20 MB first line in .qlm", QStringLiteral("longline.qlm"),
                   project("Bild:" + QByteArray(20 << 20, 'A'), "1\t2"), Expect::Project});

    // The length 13 keeps the embedded NUL: 4 bytes "1\t2\0" plus 9 bytes "3\r4\t5\n6\t7". The
    // literal is split so that \0 and the following 3 are not read as one octal escape.
    QByteArray odd = project("Bild:good.png", QByteArray("1\t2\0"
                                                         "3\r4\t5\n6\t7",
                                                         13));
    // Puts a NUL byte inside the Form.Top value line.
    odd.replace("Form.Top:450\r\n", QByteArray("Form.Top:4\0"
                                               "50\r",
                                               12));
    // Leaves this line with a lone LF.
    odd.replace("txtStartX:0\r\n", "txtStartX:0\n");
    // The picture line "Bild:good.png" with its CR LF takes bytes 0 to 14, so offset 20 falls
    // inside the next line, between "Form1" and ".WindowState".
    odd.insert(20, QByteArray("\0\0\0", 3));
    out.push_back({"NUL bytes and lone CR or LF in .qlm", QStringLiteral("odd.qlm"), odd,
                   Expect::NotAProject});
    return out;
}

} // namespace hostile
