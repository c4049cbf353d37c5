#include "loupe/region_tiles.h"
#include "peak_memory.h"
#include "picture/image_source.h"
#include "picture/jpeg_region_source.h"
#include "picture/picture_loader.h"
#include "picture_compare.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// A picture whose every pixel differs from its neighbours: a gradient with a fine grid.
QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 255) / size.width(), (y * 255) / size.height(),
                                ((x / 8 + y / 8) % 2) ? 230 : 20));
    return image;
}

// A JPEG with an orientation tag (1 to 8) in an Exif segment right after its start marker.
QByteArray withOrientation(const QByteArray &jpeg, int orientation) {
    QByteArray exif = QByteArrayLiteral("\xFF\xE1\x00\x22"
                                        "Exif\x00\x00"
                                        "MM\x00\x2A\x00\x00\x00\x08"
                                        "\x00\x01"
                                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                                        "\x00\x00\x00\x00");
    exif[4 + 6 + 8 + 2 + 8 + 1] = char(orientation);
    return jpeg.left(2) + exif + jpeg.mid(2);
}

} // namespace

// Reading the picture's own pixels by region, for pictures held whole and for JPEGs shown
// reduced, and the tile cache that answers the loupe without waiting.
class TestRegionSources : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QImage m_picture;
    QString m_jpeg;
    QImage m_decoded; // the whole JPEG decoded at full resolution

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_picture = patterned(QSize(1600, 1200));
        m_jpeg = m_dir.filePath(QStringLiteral("chart.jpg"));
        QVERIFY(m_picture.save(m_jpeg, "JPEG", 95));
        m_decoded = QImage(m_jpeg).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(m_decoded.size(), m_picture.size());
    }

    void regionsAreThePicturesOwnPixels_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside") << QRect(300, 200, 64, 48) << QRect(300, 200, 64, 48);
        QTest::newRow("odd place") << QRect(1001, 777, 37, 29) << QRect(1001, 777, 37, 29);
        QTest::newRow("over the bottom-right edge")
            << QRect(1580, 1190, 64, 64) << QRect(1580, 1190, 20, 10);
        QTest::newRow("over the top-left edge") << QRect(-10, -5, 30, 20) << QRect(0, 0, 20, 15);
        QTest::newRow("outside") << QRect(2000, 100, 10, 10) << QRect();
    }
    void regionsAreThePicturesOwnPixels() {
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        const qm::ImageSource image(m_picture);
        const qm::JpegRegionSource jpeg(m_jpeg, m_picture.size());
        QCOMPARE(image.size(), m_picture.size());
        QCOMPARE(jpeg.size(), m_picture.size());
        const QImage fromImage = image.region(rect);
        const QImage fromJpeg = jpeg.region(rect);
        if (expected.isEmpty()) {
            QVERIFY(fromImage.isNull());
            QVERIFY(fromJpeg.isNull());
            return;
        }
        QCOMPARE(fromImage, m_picture.copy(expected));
        // The clipped decode may upsample colour a little differently at its own edges.
        QVERIFY2(maxDifference(fromJpeg, m_decoded.copy(expected)) <= 8,
                 qPrintable(QString::number(maxDifference(fromJpeg, m_decoded.copy(expected)))));
    }

    // The pixels stay those of the file as it was loaded, whatever happens to it later.
    void keepsTheFileAsLoaded() {
        const QString path = m_dir.filePath(QStringLiteral("replaced.jpg"));
        QVERIFY(m_picture.save(path, "JPEG", 95));
        const QImage loaded = QImage(path).convertToFormat(QImage::Format_RGB32);
        const qm::JpegRegionSource jpeg(path, m_picture.size());
        QVERIFY(patterned(QSize(300, 200)).save(path, "JPEG"));
        const QRect r(40, 1100, 50, 60);
        QVERIFY(maxDifference(jpeg.region(r), loaded.copy(r)) <= 8);
        QFile::remove(path);
        QVERIFY(maxDifference(jpeg.region(r), loaded.copy(r)) <= 8);
        // A file of another size than the loaded picture gives nothing.
        QVERIFY(qm::JpegRegionSource(m_jpeg, QSize(1600, 1201)).region(r).isNull());
        QVERIFY(qm::JpegRegionSource(path, m_picture.size()).region(r).isNull());
    }

    // A region of a picture held whole shares its pixels but behaves as a copy: writing to
    // either side leaves the other as it was, and it outlives the source.
    void aRegionOfAPictureHeldWholeIsItsOwn() {
        QImage original = m_picture.copy();
        const QRect r(301, 203, 40, 30);
        QImage region;
        {
            const qm::ImageSource image(original);
            region = image.region(r);
            QImage written = image.region(r);
            written.fill(Qt::red);
            QCOMPARE(image.region(r), m_picture.copy(r));
            QCOMPARE(region, m_picture.copy(r));
            original.fill(Qt::blue);
            QCOMPARE(image.region(r), m_picture.copy(r));
        }
        QCOMPARE(region, m_picture.copy(r));
        QCOMPARE(original.pixel(r.topLeft()), QColor(Qt::blue).rgb());
    }

    // Decoders parked down the picture and reads from many threads give the same pixels as
    // one decode of the whole picture, in any order.
    void parkedDecodersReadEveryPlaceAlike() {
        const qm::JpegRegionSource jpeg(m_jpeg, m_picture.size());
        jpeg.prepare();
        QList<QRect> rects;
        for (int i = 0; i < 24; ++i)
            rects << QRect((i * 397) % 1500, 1100 - (i * 173) % 1100, 90, 80);
        QList<QImage> read(rects.size());
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        for (int i = 0; i < rects.size(); ++i)
            pool.start([&, i] { read[i] = jpeg.region(rects[i]); });
        pool.waitForDone();
        for (int i = 0; i < rects.size(); ++i)
            QVERIFY2(
                maxDifference(read[i], m_decoded.copy(rects[i].intersected(m_decoded.rect()))) <= 8,
                qPrintable(QString::number(i)));
    }

    // A progressive JPEG has no rows to skip to; the reader decodes its regions.
    void progressiveJpegIsReadToo() {
        const QString path = m_dir.filePath(QStringLiteral("progressive.jpg"));
        QImageWriter writer(path, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(m_picture));
        const QImage whole = QImage(path).convertToFormat(QImage::Format_RGB32);
        const qm::JpegRegionSource jpeg(path, m_picture.size());
        const QRect r(1001, 777, 37, 29);
        QVERIFY(maxDifference(jpeg.region(r), whole.copy(r)) <= 8);
    }

    // A JPEG read by region keeps its file's bytes and not much more, however large its
    // picture or its file limit.
    void jpegSourceKeepsOnlyTheFileBytes() {
        const qint64 fileBytes = QFileInfo(m_jpeg).size();
        const qint64 before = heapInUseBytes();
        const qm::JpegRegionSource source(m_jpeg, m_picture.size());
        const qint64 grown = heapInUseBytes() - before;
        QVERIFY2(grown < fileBytes + 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(grown).arg(fileBytes)));
        QVERIFY(!source.region(QRect(10, 10, 20, 20)).isNull());
    }

    void loaderKeepsFullResolutionForReducedPictures_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("JPEG reduced") << "JPEG" << QSize(400, 300) << true;
        QTest::newRow("JPEG shown whole") << "JPEG" << QSize(1600, 1200) << false;
        QTest::newRow("PNG reduced") << "PNG" << QSize(400, 300) << true;
        QTest::newRow("PNG shown whole") << "PNG" << QSize(1600, 1200) << false;
    }
    void loaderKeepsFullResolutionForReducedPictures() {
        QFETCH(QString, format);
        QFETCH(QSize, screen);
        QFETCH(bool, reduced);
        const QString path = m_dir.filePath(QStringLiteral("load.") + format.toLower());
        QVERIFY(m_picture.save(path, qPrintable(format)));
        const std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(path, screen);
        QVERIFY(loaded);
        QCOMPARE(loaded->pixelSize, m_picture.size());
        QCOMPARE(loaded->image.size() != m_picture.size(), reduced);
        QCOMPARE(bool(loaded->full), reduced);
        if (reduced) {
            QCOMPARE(loaded->full->size(), m_picture.size());
            const QRect r(777, 555, 40, 30);
            const QImage whole = QImage(path).convertToFormat(QImage::Format_RGB32);
            QVERIFY(maxDifference(loaded->full->region(r), whole.copy(r)) <= 8);
        }
    }

    // A JPEG turned by its orientation tag shows its own pixels in the loupe where the shown,
    // turned copy has them.
    void turnedJpegKeepsFullResolutionAsShown_data() {
        QTest::addColumn<int>("orientation");
        const char *names[] = {"as stored",
                               "mirrored",
                               "half turn",
                               "flipped",
                               "mirrored, turned a quarter left",
                               "turned a quarter right",
                               "flipped, turned a quarter left",
                               "turned a quarter left"};
        for (int o = 1; o <= 8; ++o)
            QTest::newRow(names[o - 1]) << o;
    }
    void turnedJpegKeepsFullResolutionAsShown() {
        QFETCH(int, orientation);
        QFile plain(m_jpeg);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QString path = m_dir.filePath(QStringLiteral("turned-%1.jpg").arg(orientation));
        QFile turned(path);
        QVERIFY(turned.open(QIODevice::WriteOnly));
        turned.write(withOrientation(plain.readAll(), orientation));
        turned.close();
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage whole = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!whole.isNull());
        if (orientation >= 5)
            QCOMPARE(whole.size(), m_picture.size().transposed());

        const std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(path, QSize(300, 300));
        QVERIFY(loaded && loaded->full);
        QCOMPARE(loaded->pixelSize, whole.size());
        QCOMPARE(loaded->full->size(), whole.size());
        // The reduced copy and the full pixels agree on which way is up.
        QCOMPARE(loaded->image.width() > loaded->image.height(), whole.width() > whole.height());
        for (const QRect &r : {QRect(777, 555, 40, 30), QRect(0, 0, 17, 9),
                               QRect(whole.width() - 23, whole.height() - 11, 23, 11)})
            QVERIFY2(maxDifference(loaded->full->region(r), whole.copy(r)) <= 8,
                     qPrintable(QStringLiteral("region %1,%2").arg(r.x()).arg(r.y())));
    }

    // The loupe never waits: the first answer comes from the shown copy, the real pixels follow.
    void tilesAnswerAtOnceAndArriveLater() {
        const QImage reduced = m_decoded.scaled(400, 300);
        qm::RegionTiles tiles;
        tiles.setPicture(std::make_shared<qm::JpegRegionSource>(m_jpeg, m_picture.size()), reduced);
        QCOMPARE(tiles.size(), m_picture.size());
        const QRect r(1020, 700, 30, 30); // across four tiles
        QSignalSpy arrived(&tiles, &qm::RegionTiles::tilesArrived);
        QVERIFY(!tiles.isFullResolution(r));
        const QImage first = tiles.region(r);
        QCOMPARE(first.size(), r.size());
        // Four picture pixels share one pixel of the shown copy.
        QCOMPARE(first.pixel(0, 0), reduced.pixel(1020 / 4, 700 / 4));
        QVERIFY(maxDifference(first, m_decoded.copy(r)) > 40);
        QVERIFY(arrived.wait(5000));
        QVERIFY(tiles.isFullResolution(r));
        QVERIFY(maxDifference(tiles.region(r), m_decoded.copy(r)) <= 8);

        // regionNow decodes what is missing before it answers.
        const QRect far(10, 1150, 20, 20);
        QVERIFY(!tiles.isFullResolution(far));
        QVERIFY(maxDifference(tiles.regionNow(far), m_decoded.copy(far)) <= 8);
    }

    void tilesOfAPictureHeldWholeNeedNoWait() {
        qm::RegionTiles tiles;
        tiles.setPicture(nullptr, m_picture);
        const QRect r(500, 500, 50, 40);
        QVERIFY(tiles.isFullResolution(r));
        QCOMPARE(tiles.region(r), m_picture.copy(r));
        tiles.setPicture(std::make_shared<qm::ImageSource>(m_picture), m_picture);
        QCOMPARE(tiles.region(r), m_picture.copy(r));
    }

    void anUnreadableSourceIsNotAskedAgain() {
        qm::RegionTiles tiles;
        // A source whose file does not hold the picture it claims reads nothing.
        tiles.setPicture(std::make_shared<qm::JpegRegionSource>(m_jpeg, QSize(1700, 1300)),
                         m_decoded.scaled(400, 300));
        QSignalSpy arrived(&tiles, &qm::RegionTiles::tilesArrived);
        const QRect r(100, 100, 10, 10);
        QVERIFY(!tiles.region(r).isNull());
        QVERIFY(arrived.wait(5000));
        QVERIFY(!tiles.region(r).isNull()); // still the shown copy
        QVERIFY(!arrived.wait(300));
    }
};

QTEST_MAIN(TestRegionSources)
#include "tst_region_sources.moc"
