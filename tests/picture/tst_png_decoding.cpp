#include "peak_memory.h"
#include "picture/picture_loader.h"
#include "picture/png_decoder.h"
#include "picture/tiled_picture.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

// The PNG path against Qt's own reader, kind by kind, and its handling of broken files.
namespace {

struct Kind {
    int type = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    bool transparentColour = false; // a tRNS chunk (a colour key, or palette alphas)
    bool gamma = false;             // a gAMA chunk, which Qt's reader leaves unapplied
    bool chart = false;             // white with thin black lines instead of noise
};

quint32 mix(quint32 x, quint32 y, quint32 c) {
    quint32 h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

int channelsOf(int type) {
    switch (type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Sample c of pixel (x, y): noise with smooth areas and, for a colour key, the key itself on
// every seventh diagonal so the key is really used.
quint32 sample(const Kind &k, int x, int y, int c) {
    const quint32 max = (1u << k.depth) - 1;
    if (k.chart)
        return x % 500 < 3 || y % 400 < 3 || std::abs(x - y * 4 / 3) < 4 ? 0 : max;
    if (k.transparentColour && k.type != PNG_COLOR_TYPE_PALETTE && (x + y) % 7 == 0)
        return max / 3;
    if ((x / 16 + y / 16) % 3 == 0) // smooth patches, so packing has something to pack
        return (quint32(x + y) * (c + 1)) % (max + 1);
    return mix(quint32(x), quint32(y), quint32(c)) & max;
}

bool writeRows(png_structp png, png_infop info, const Kind &k, int w, int h) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), k.depth, k.type,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    png_byte alphas[256];
    png_color_16 key{};
    if (k.type == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 256; ++i) {
            palette[i] = {png_byte(mix(i, 1, 0)), png_byte(mix(i, 2, 0)), png_byte(mix(i, 3, 0))};
            alphas[i] = i % 5 == 0 ? 0 : png_byte(mix(i, 4, 0));
        }
        png_set_PLTE(png, info, palette, 1 << k.depth);
        if (k.transparentColour)
            png_set_tRNS(png, info, alphas, std::min(1 << k.depth, 200), nullptr);
    } else if (k.transparentColour) {
        const quint16 v = quint16(((1u << k.depth) - 1) / 3);
        key.gray = key.red = key.green = key.blue = v;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (k.gamma)
        png_set_gAMA(png, info, 1.0 / 1.8);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    const int channels = channelsOf(k.type);
    std::vector<png_byte> row(size_t(w) * channels * 2 + 8);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const quint32 v = sample(k, x, y, c);
                    const size_t i = size_t(x) * channels + c;
                    if (k.depth == 16) {
                        row[i * 2] = png_byte(v >> 8);
                        row[i * 2 + 1] = png_byte(v);
                    } else if (k.depth == 8) {
                        row[i] = png_byte(v);
                    } else {
                        const size_t bit = i * k.depth;
                        row[bit / 8] |= png_byte(v << (8 - k.depth - bit % 8));
                    }
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    return true;
}

bool writePng(const QString &path, const Kind &k, int w, int h) {
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    const bool ok = writeRows(png, info, k, w, h);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

// A picture at 8 bits a sample as Qt converts it, premultiplied as the screen blends it, so a
// transparent pixel's colour, which nobody sees, does not count. Widgets draw without colour
// management, so a file's colour space (Qt keeps its gamma) does not count either.
QImage shown(const QImage &image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.setColorSpace(QColorSpace());
    return out;
}

// The exact mean of the premultiplied source pixels each output pixel covers.
QImage areaMean(const QImage &source, QSize target) {
    const QImage s = source.convertToFormat(QImage::Format_ARGB32);
    const double fx = double(s.width()) / target.width();
    const double fy = double(s.height()) / target.height();
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> acc(size_t(target.width()) * 4);
    for (int oy = 0; oy < target.height(); ++oy) {
        std::fill(acc.begin(), acc.end(), 0.0);
        const double y0 = oy * fy, y1 = (oy + 1) * fy;
        for (int sy = int(y0); sy < s.height() && sy < y1; ++sy) {
            const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
            const QRgb *line = reinterpret_cast<const QRgb *>(s.constScanLine(sy));
            for (int ox = 0; ox < target.width(); ++ox) {
                const double x0 = ox * fx, x1 = (ox + 1) * fx;
                for (int sx = int(x0); sx < s.width() && sx < x1; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const QRgb p = line[sx];
                    const double a = qAlpha(p);
                    acc[size_t(ox) * 4 + 0] += w * qRed(p) * a / 255;
                    acc[size_t(ox) * 4 + 1] += w * qGreen(p) * a / 255;
                    acc[size_t(ox) * 4 + 2] += w * qBlue(p) * a / 255;
                    acc[size_t(ox) * 4 + 3] += w * a;
                }
            }
        }
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(oy));
        const double area = fx * fy;
        for (int ox = 0; ox < target.width(); ++ox) {
            const double *v = &acc[size_t(ox) * 4];
            o[ox] = qRgba(qRound(v[0] / area), qRound(v[1] / area), qRound(v[2] / area),
                          qRound(v[3] / area));
        }
    }
    return out;
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(
                    worst, std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)));
    }
    return worst;
}

quint32 crcOf(const QByteArray &bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Offset of the first chunk of `type` in a PNG file's bytes, or -1.
qsizetype chunkAt(const QByteArray &png, const char *type) {
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type)
            return at;
        at += 12 + qsizetype(length);
    }
    return -1;
}

} // namespace

class tst_png_decoding : public QObject {
    Q_OBJECT

private slots:
    void showsWhatQtsReaderShows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<bool>("transparentColour");
        QTest::addColumn<bool>("gamma");
        const int rgb = PNG_COLOR_TYPE_RGB, rgba = PNG_COLOR_TYPE_RGB_ALPHA,
                  grey = PNG_COLOR_TYPE_GRAY, greyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA,
                  palette = PNG_COLOR_TYPE_PALETTE;
        QTest::newRow("rgb 8") << rgb << 8 << false << false << false;
        QTest::newRow("rgb 8 interlaced") << rgb << 8 << true << false << false;
        QTest::newRow("rgb 8 colour key") << rgb << 8 << false << true << false;
        QTest::newRow("rgb 8 with gamma") << rgb << 8 << false << false << true;
        QTest::newRow("rgb 16") << rgb << 16 << false << false << false;
        // 16-bit RGB with a colour key is left out: Qt 6.4's reader shifts its samples; the
        // decoder follows the PNG rule there.
        QTest::newRow("rgba 8") << rgba << 8 << false << false << false;
        QTest::newRow("rgba 8 interlaced") << rgba << 8 << true << false << false;
        QTest::newRow("rgba 16") << rgba << 16 << false << false << false;
        QTest::newRow("rgba 16 interlaced") << rgba << 16 << true << false << false;
        QTest::newRow("grey 1") << grey << 1 << false << false << false;
        QTest::newRow("grey 2") << grey << 2 << false << false << false;
        QTest::newRow("grey 4 interlaced") << grey << 4 << true << false << false;
        QTest::newRow("grey 8") << grey << 8 << false << false << false;
        QTest::newRow("grey 8 colour key") << grey << 8 << false << true << false;
        QTest::newRow("grey 16") << grey << 16 << false << false << false;
        QTest::newRow("grey 16 colour key") << grey << 16 << false << true << false;
        QTest::newRow("grey alpha 8") << greyAlpha << 8 << false << false << false;
        QTest::newRow("grey alpha 16") << greyAlpha << 16 << false << false << false;
        QTest::newRow("palette 1") << palette << 1 << false << false << false;
        QTest::newRow("palette 4 transparent") << palette << 4 << false << true << false;
        QTest::newRow("palette 8") << palette << 8 << false << false << false;
        QTest::newRow("palette 8 transparent interlaced") << palette << 8 << true << true << false;
    }

    // At full size the shown picture is Qt's; reduced, it is the exact area mean of Qt's pixels
    // and the full-resolution tiles give back Qt's pixels.
    void showsWhatQtsReaderShows() {
        QFETCH(int, type);
        QFETCH(int, depth);
        QFETCH(bool, interlaced);
        QFETCH(bool, transparentColour);
        QFETCH(bool, gamma);
        const Kind kind{type, depth, interlaced, transparentColour, gamma};
        QTemporaryDir dir;
        for (const QSize size : {QSize(67, 45), QSize(701, 530)}) {
            const QString path = dir.filePath(QStringLiteral("k.png"));
            QVERIFY(writePng(path, kind, size.width(), size.height()));
            QImageReader reader(path);
            const QImage qt = reader.read();
            QVERIFY2(!qt.isNull(), qPrintable(reader.errorString()));

            const auto whole = qm::loadPictureFile(path);
            QVERIFY(whole);
            QCOMPARE(whole->pixelSize, size);
            QCOMPARE(shown(whole->image), shown(qt));

            // The screen a third of the picture: reduced, with the full pixels beside it.
            const QSize screen(size.width() / 3, size.height() / 3);
            const auto reduced = qm::loadPictureFile(path, screen);
            QVERIFY(reduced);
            QCOMPARE(reduced->pixelSize, size);
            const QSize target = reduced->image.size();
            QVERIFY(target.width() >= screen.width() && target.height() >= screen.height());
            QVERIFY(target.width() * 2 <= size.width() && target.height() * 2 <= size.height());
            QVERIFY(largestDifference(shown(reduced->image), areaMean(qt, target)) <= 1);
            QVERIFY(reduced->full);
            QCOMPARE(reduced->full->size(), size);
            QCOMPARE(shown(reduced->full->region(QRect(QPoint(), size))), shown(qt));
            // A region across tile borders, partly outside the picture.
            const QRect across(250, 240, 600, 30);
            if (size.width() > across.left())
                QCOMPARE(shown(reduced->full->region(across)),
                         shown(qt.copy(across.intersected(qt.rect()))));
        }
    }

    // A picture many screens large: the shown copy covers the screen with the picture's
    // proportions, single-colour areas cost next to nothing, and at no time is the picture
    // held whole at 4 bytes a pixel.
    void largePictureStaysCompact() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.png"));
        const QSize size(6000, 4500);
        QVERIFY(writePng(path, Kind{PNG_COLOR_TYPE_RGB, 8, false, false, false, true}, size.width(),
                         size.height()));
        const qint64 before = peakMemoryKiB();
        const auto loaded = qm::loadPictureFile(path, QSize(800, 500));
        const qint64 rise = peakMemoryKiB() - before;
        QVERIFY(loaded);
        QCOMPARE(loaded->image.size(), QSize(800, 600));
        QCOMPARE(loaded->pixelSize, size);
        QVERIFY(loaded->full);
        const qint64 fourBytesKiB = qint64(size.width()) * size.height() * 4 / 1024;
        QVERIFY2(rise < fourBytesKiB / 4, qPrintable(QString::number(rise)));
        const auto *tiles = dynamic_cast<const qm::TiledPicture *>(loaded->full.get());
        QVERIFY(tiles);
        QVERIFY(tiles->storedBytes() < fourBytesKiB * 1024 / 50);
        QVERIFY(tiles->uniformTiles() > 0);
        // Lines and blank paper come back where they were drawn.
        const QImage corner = loaded->full->region(QRect(498, 398, 6, 6));
        QCOMPARE(corner.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(corner.pixel(2, 3), qRgb(0, 0, 0));
        QCOMPARE(loaded->full->region(QRect(5990, 4490, 50, 50)).size(), QSize(10, 10));
    }

    // A chart of 20000 × 20000 pixels is mostly paper: shown reduced, its tiles hold it. Held
    // whole, or with more pixels than anyone would wait for, a picture is refused as too large.
    void veryLargePictures_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("opens");
        const QSize chart(20000, 20000);
        QTest::newRow("20000 x 20000 chart shown reduced") << chart << QSize(800, 500) << true;
        QTest::newRow("20000 x 20000 chart held whole") << chart << QSize() << false;
        QTest::newRow("40000 x 40000") << QSize(40000, 40000) << QSize(800, 500) << false;
    }
    void veryLargePictures() {
        QFETCH(QSize, size);
        QFETCH(QSize, screen);
        QFETCH(bool, opens);
        const QString path = m_dir.filePath(QStringLiteral("%1.png").arg(size.width()));
        // The chart is drawn once for the rows that share it: 1 bit a pixel, written in seconds.
        if (!QFile::exists(path) &&
            !writePng(path, Kind{PNG_COLOR_TYPE_GRAY, 1, false, false, false, true}, size.width(),
                      size.height() > 20000 ? 2 : size.height()))
            QFAIL("picture not written");
        if (size.height() > 20000) {
            // Only the header claims the size; nothing past it is read.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray png = f.readAll();
            const qsizetype header = chunkAt(png, "IHDR");
            qToBigEndian(quint32(size.height()), png.data() + header + 12);
            qToBigEndian(crcOf(png.mid(header + 4, 17)), png.data() + header + 21);
            QVERIFY(f.seek(0) && f.write(png) == png.size());
        }
        const qint64 before = peakMemoryKiB();
        QElapsedTimer clock;
        clock.start();
        qm::PictureRefusal refusal;
        const auto loaded = qm::loadPictureFile(path, screen, &refusal);
        QCOMPARE(bool(loaded), opens);
        if (!opens) {
            QVERIFY(refusal.tooLarge);
            QCOMPARE(refusal.size, size);
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
            return;
        }
        QCOMPARE(loaded->pixelSize, size);
        QCOMPARE(loaded->image.size(), QSize(800, 800));
        QVERIFY(loaded->full);
        const qint64 rise = peakMemoryKiB() - before;
        QVERIFY2(rise < 256 * 1024, qPrintable(QString::number(rise)));
        // A line and the paper beside it, far down the picture.
        const QImage corner = loaded->full->region(QRect(19498, 19198, 6, 6));
        QCOMPARE(corner.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(corner.pixel(2, 3), qRgb(0, 0, 0));
    }

    void brokenFilesGiveNothing_data() {
        QTest::addColumn<QString>("damage");
        for (const char *d :
             {"cut in the pixel data", "cut after the header", "pixel data CRC", "header CRC",
              "zero width", "over the allocation limit", "absurd size", "pixel data scrambled"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }

    // Nothing comes back, quickly and without the memory the header claims; a broken file
    // never yields a half picture.
    void brokenFilesGiveNothing() {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QVERIFY(writePng(good, Kind{PNG_COLOR_TYPE_RGB, 8, false, false, false}, 900, 700));
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray png = in.readAll();
        const qsizetype header = chunkAt(png, "IHDR"), data = chunkAt(png, "IDAT");
        QVERIFY(header > 0 && data > header);
        const qsizetype dataLength = qFromBigEndian<quint32>(png.constData() + data);
        // A new header with a valid CRC, so only its values are wrong.
        auto setHeader = [&](quint32 w, quint32 h) {
            qToBigEndian(w, png.data() + header + 8);
            qToBigEndian(h, png.data() + header + 12);
            qToBigEndian(crcOf(png.mid(header + 4, 17)), png.data() + header + 21);
        };
        if (damage == QLatin1String("cut in the pixel data"))
            png.truncate(data + 8 + dataLength / 2);
        else if (damage == QLatin1String("cut after the header"))
            png.truncate(header + 25);
        else if (damage == QLatin1String("pixel data CRC"))
            png[data + 8 + dataLength / 2] = char(png[data + 8 + dataLength / 2] ^ 0x55);
        else if (damage == QLatin1String("header CRC"))
            png[header + 10] = char(png[header + 10] ^ 1);
        else if (damage == QLatin1String("zero width"))
            setHeader(0, 700);
        else if (damage == QLatin1String("over the allocation limit"))
            setHeader(20000, 20000);
        else if (damage == QLatin1String("absurd size"))
            setHeader(0x7fffffff, 0x7fffffff);
        else {
            // Scrambled with the chunk's CRC made valid again: only the data stream is wrong.
            for (qsizetype i = data + 8 + 16; i < data + 8 + dataLength; i += 7)
                png[i] = char(png[i] ^ 0xA5);
            qToBigEndian(crcOf(png.mid(data + 4, dataLength + 4)),
                         png.data() + data + 8 + dataLength);
        }
        const QString bad = dir.filePath(QStringLiteral("bad.png"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(png) == png.size());
        out.close();

        const qint64 before = peakMemoryKiB();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!qm::loadPictureFile(bad));
        QVERIFY(!qm::loadPictureFile(bad, QSize(200, 150)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(peakMemoryKiB() - before < 64 * 1024);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(tst_png_decoding)
#include "tst_png_decoding.moc"
