/*
 * Checks levelling against geometry worked out beforehand. LevelTurn maps points between the
 * picture as loaded and its levelled form, turning about the picture's centre. TurnedSource
 * resamples a full-resolution source into that levelled frame. levelPicture and turnShownCopy turn
 * the shown copy and pair it with a turned source. Each test draws a line or antialiased dots at
 * known sub-pixel places on plain paper, turns the picture, and then measures where the ink
 * landed: by a darkness-weighted column centre or by snapping to a marker. It compares that
 * against the point LevelTurn predicts.
 */
#include "levelling/level_turn.h"
#include "levelling/levelled_picture.h"
#include "levelling/turned_source.h"
#include "picture/image_source.h"
#include "picture/marker_snap.h"
#include "picture/picture_document.h"

#include <QPainter>
#include <QTest>
#include <atomic>

using namespace qm;

namespace {

// Passes regions through and remembers the largest one read.
class CountingSource : public FullResolutionSource {
public:
    // Wraps an ImageSource over the image and serves its pixels unchanged, so only the counting
    // differs from a plain source.
    explicit CountingSource(const QImage &image) : m_inner(image) {}
    QSize size() const override { return m_inner.size(); }
    QImage region(const QRect &rect) const override {
        // Only the part inside the picture is counted, so a request that overhangs an edge adds
        // just its inside area.
        const QRect clipped = rect.intersected(QRect(QPoint(), size()));
        long long area = (long long)clipped.width() * clipped.height();
        long long seen = m_largest.load();
        // Raises m_largest to area only if area is larger; a failed exchange reloads seen with the
        // current maximum, and the loop ends once area no longer exceeds it.
        while (area > seen && !m_largest.compare_exchange_weak(seen, area)) {
        }
        ++m_reads;
        return m_inner.region(rect);
    }
    long long largest() const { return m_largest; }
    int reads() const { return m_reads; }

private:
    ImageSource m_inner;
    // Mutable so the const region() can update it; atomic so the count and maximum stay right if
    // region() runs on several threads at once.
    mutable std::atomic<long long> m_largest{0};
    mutable std::atomic<int> m_reads{0};
};

// An opaque RGB32 page of one colour, white unless asked otherwise.
QImage paper(QSize size, QColor colour = Qt::white) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Darkness-weighted centre of column x between rows top and bottom of a picture on white.
double columnCentre(const QImage &image, int x, int top, int bottom) {
    // The span must hold some ink, or mass stays zero and the division has nothing to weigh.
    double mass = 0, moment = 0;
    for (int y = top; y <= bottom; ++y) {
        // Darkness is 255 minus grey, so white paper weighs nothing. Each row counts at its
        // middle: a black line on row 150 alone gives 150.5.
        const double d = 255 - qGray(image.pixel(x, y));
        mass += d;
        moment += d * (y + 0.5);
    }
    return moment / mass;
}

// Antialiased, with no outline, so the disc's rim is made of partly covered pixels and its centre
// can sit between pixel centres.
void dot(QImage &image, QPointF centre, double diameter, QColor colour) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
}

std::optional<QPointF> snapIn(const QImage &picture, QPointF pointed) {
    // The snap window is clipped to the picture; the copy is passed with its top-left, so the
    // centre found comes back in picture coordinates.
    const QRect area = snapArea(pointed).intersected(picture.rect());
    return snapToMarker(picture.copy(area), area.topLeft(), pointed);
}

} // namespace

// The turned source and the turned shown copy against geometry known in advance.
class TestTurnedSource : public QObject {
    Q_OBJECT

private slots:
    void turnMapsPointsBothWays_data() {
        QTest::addColumn<double>("degrees");
        QTest::newRow("0.4") << 0.4;
        QTest::newRow("-3") << -3.0;
        QTest::newRow("10") << 10.0;
    }
    void turnMapsPointsBothWays() {
        QFETCH(double, degrees);
        // A width of 1201 puts the centre at x 600.5, which the next line checks stays fixed.
        const LevelTurn turn(QSize(1201, 800), degrees);
        // The centre stays; a point comes back where it was.
        QCOMPARE(turn.toOriginal(QPointF(600.5, 400)), QPointF(600.5, 400));
        // Points on an edge and outside the picture must also make the round trip to within 1e-9.
        for (const QPointF p : {QPointF(0, 0), QPointF(1201, 37.25), QPointF(-5, 900)}) {
            const QPointF back = turn.toOriginal(turn.toLevelled(p));
            QVERIFY(std::hypot(back.x() - p.x(), back.y() - p.y()) < 1e-9);
        }
        // A chart turned counter-clockwise: its level X axis, to the right of the centre, lies
        // higher up in the picture as loaded.
        const QPointF right = turn.toOriginal(QPointF(1100.5, 400));
        // For positive degrees, a point 500 px right of the centre on the level axis lies above
        // row 400 as loaded; for negative degrees it lies below.
        QVERIFY(degrees > 0 ? right.y() < 400 : right.y() > 400);
        // Image y grows downward, so 400 - y turns it into an upward angle; that angle must equal
        // the turn in degrees.
        QVERIFY(std::fabs(std::atan2(400 - right.y(), right.x() - 600.5) * 180 / M_PI - degrees) <
                1e-9);
    }

    void turnedLineKeepsItsCentre_data() {
        QTest::addColumn<double>("degrees");
        QTest::newRow("0.4 degrees") << 0.4;
        QTest::newRow("1 degree") << 1.0;
        QTest::newRow("-3 degrees") << -3.0;
        QTest::newRow("7.3 degrees") << 7.3;
        QTest::newRow("-10 degrees") << -10.0;
    }
    void turnedLineKeepsItsCentre() {
        QFETCH(double, degrees);
        // A one-pixel line on row 150: its centre at y 150.5.
        QImage image = paper(QSize(700, 300));
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, 150, qRgb(0, 0, 0));
        // White background fills the levelled corners that come from outside the page.
        const TurnedSource turned(std::make_shared<ImageSource>(image), degrees,
                                  qRgb(255, 255, 255));
        const QImage level = turned.region(QRect(QPoint(), image.size()));
        QCOMPARE(level.size(), image.size());
        const LevelTurn &turn = turned.turn();
        double worst = 0;
        // Columns 150 to 549 keep clear of both ends, where the turned line runs into background
        // corners.
        for (int x = 150; x < 550; ++x) {
            // Where the line y = 150.5 crosses the levelled column's middle x + 0.5.
            const QPointF p = turn.toLevelled(QPointF(0, 150.5));
            const QPointF q = turn.toLevelled(QPointF(700, 150.5));
            // p and q are the line's two ends mapped into the levelled picture; interpolating
            // between them at the column middle x + 0.5 gives the y where the line should be
            // centred.
            const double expected = p.y() + (q.y() - p.y()) * (x + 0.5 - p.x()) / (q.x() - p.x());
            const int row = int(expected);
            // Thirteen rows around the expected row hold the whole resampled line for every angle
            // listed, so the weighted centre sees all of its ink.
            const double found = columnCentre(level, x, row - 6, row + 6);
            worst = std::max(worst, std::fabs(found - expected));
        }
        QVERIFY2(worst <= 0.02, qPrintable(QStringLiteral("%1 px off").arg(worst)));
    }

    void markersLandWhereTheTurnPutsThem_data() {
        QTest::addColumn<double>("degrees");
        QTest::newRow("0.4") << 0.4;
        QTest::newRow("-2.5") << -2.5;
        QTest::newRow("9") << 9.0;
    }
    void markersLandWhereTheTurnPutsThem() {
        QFETCH(double, degrees);
        QImage image = paper(QSize(900, 700));
        // Centres at differing fractions of a pixel, one near each corner and one in the middle.
        const QList<QPointF> centres{QPointF(100.3, 120.8), QPointF(450.5, 350.0),
                                     QPointF(801.7, 590.2), QPointF(130.1, 610.6)};
        for (const QPointF &c : centres)
            dot(image, c, 7, QColor(200, 20, 20));
        const TurnedSource turned(std::make_shared<ImageSource>(image), degrees,
                                  backgroundColour(image));
        const QImage level = turned.region(QRect(QPoint(), image.size()));
        for (const QPointF &c : centres) {
            const QPointF expected = turned.turn().toLevelled(c);
            // Pointing one pixel right and one up from the prediction makes the snap do the
            // finding rather than echo the pointer.
            const std::optional<QPointF> found = snapIn(level, expected + QPointF(1, -1));
            QVERIFY(found);
            QVERIFY2(QLineF(*found, expected).length() < 0.05,
                     qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)")
                                    .arg(found->x())
                                    .arg(found->y())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
    }

    // Snapping on a levelled picture measures the pixels as loaded: the resampled ones would
    // move a small dot's centre by up to a few hundredths of a pixel.
    void levelledMarkerCentreIsExact_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("shownReduced");
        QTest::newRow("0.4, held whole") << 0.4 << false;
        QTest::newRow("1, held whole") << 1.0 << false;
        QTest::newRow("-3, held whole") << -3.0 << false;
        QTest::newRow("1, shown reduced") << 1.0 << true;
    }
    void levelledMarkerCentreIsExact() {
        QFETCH(double, degrees);
        QFETCH(bool, shownReduced);
        QImage image = paper(QSize(600, 400));
        QList<QPointF> centres;
        // Twenty-four dots along a diagonal with uneven fractions; the last lands near (554.64,
        // 320.38), inside the 600 × 400 page.
        for (int i = 0; i < 24; ++i)
            centres.append(QPointF(40.13 + 22.37 * i, 60.71 + 11.29 * i));
        for (const QPointF &c : centres)
            dot(image, c, 5, Qt::black);
        // A null full source makes the shown image the picture's own pixels.
        LoadedPicture loaded{image, image.size(), nullptr};
        if (shownReduced) {
            // The shown copy is half size, and the full-resolution pixels come from the unreduced
            // image.
            loaded.image =
                image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            loaded.full = std::make_shared<ImageSource>(image);
        }
        const PictureDocument levelled(levelPicture(loaded, degrees));
        const LevelTurn turn(image.size(), degrees);
        // The reading on the levelled picture is the one on the picture as loaded, turned.
        double worst = 0;
        for (const QPointF &c : centres) {
            const std::optional<QPointF> unturned = snapIn(image, c + QPointF(1, -1));
            const std::optional<QPointF> found =
                levelled.markerCentre(turn.toLevelled(c) + QPointF(1, -1));
            QVERIFY(unturned && found);
            // Snapping on the page as loaded and then turning the result must agree with the
            // levelled document's own reading to within 1e-6.
            worst = std::max(worst, QLineF(*found, turn.toLevelled(*unturned)).length());
        }
        QVERIFY2(worst <= 1e-6, qPrintable(QStringLiteral("%1 px off").arg(worst)));
    }

    void regionsJoinWithoutSeams() {
        // Requests larger than a block, at odd places, agree with the whole picture's pixels.
        QImage image = paper(QSize(1300, 900));
        // Forty coloured dots, up to (1236.3, 869.7), so ink crosses many block borders.
        for (int i = 0; i < 40; ++i)
            dot(image, QPointF(31.7 * i, 22.3 * i), 9, QColor(10 * i, 255 - 5 * i, 90));
        const TurnedSource turned(std::make_shared<ImageSource>(image), 4.2, qRgb(255, 255, 255));
        const QImage whole = turned.region(QRect(QPoint(), image.size()));
        // Rectangles that are small and inside, larger than a block, overhanging the bottom-right,
        // and overhanging the top-left.
        for (const QRect r : {QRect(500, 400, 30, 30), QRect(100, 37, 700, 650),
                              QRect(1250, 850, 200, 200), QRect(-20, -20, 60, 60)}) {
            const QRect inside = r.intersected(image.rect());
            // A request is cut to the picture and must match the same crop of the whole region
            // pixel for pixel. Any seam between blocks would show as a difference.
            QCOMPARE(turned.region(r), whole.copy(inside));
        }
        // A request entirely outside the picture gives a null image.
        QVERIFY(turned.region(QRect(1400, 0, 10, 10)).isNull());
    }

    void readsTheSourceRegionByRegion() {
        const QSize size(2000, 1500);
        auto source = std::make_shared<CountingSource>(paper(size));
        const TurnedSource turned(source, 10, qRgb(255, 255, 255));
        QVERIFY(!turned.region(QRect(QPoint(), size)).isNull());
        // A block of 512 turned by 10 degrees reaches a little over 600 pixels each way.
        QVERIFY2(source->largest() <= 620 * 620,
                 qPrintable(QStringLiteral("%1 pixels in one read").arg(source->largest())));
        // A 2000 × 1500 page in 512-pixel blocks is 4 columns by 3 rows, so at least 12 reads.
        QVERIFY(source->reads() >= 12);
    }

    void cornersGetTheBackground() {
        const QColor beige(236, 226, 200);
        QImage image = paper(QSize(600, 400), beige);
        // The dot sits in the middle, so backgroundColour has to see past it to the beige paper.
        dot(image, QPointF(300, 200), 30, Qt::black);
        QCOMPARE(backgroundColour(image), beige.rgb());
        const TurnedSource turned(std::make_shared<ImageSource>(image), -6,
                                  backgroundColour(image));
        const QImage level = turned.region(QRect(QPoint(), image.size()));
        // Turned by -6 degrees, every corner of the levelled page maps to a point outside the
        // original, so each must be plain background.
        for (const QPoint corner : {QPoint(0, 0), QPoint(599, 0), QPoint(0, 399), QPoint(599, 399)})
            QCOMPARE(level.pixel(corner), beige.rgb());
        // An opaque source keeps its opaque format after turning.
        QCOMPARE(level.format(), QImage::Format_RGB32);
    }

    void keepsTransparency() {
        QImage image(200, 150, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        dot(image, QPointF(100, 75), 40, QColor(0, 0, 255));
        const TurnedSource turned(std::make_shared<ImageSource>(image), 3, backgroundColour(image));
        const QImage level = turned.region(QRect(0, 0, 200, 150));
        QCOMPARE(level.format(), QImage::Format_ARGB32);
        // Outside the dot the turned picture stays fully transparent rather than taking an opaque
        // background.
        QCOMPARE(qAlpha(level.pixel(5, 5)), 0);
        // The centre is fixed by the turn and lies deep inside the dot, so it stays solid blue.
        QCOMPARE(level.pixel(100, 75), qRgba(0, 0, 255, 255));
    }

    void zeroLeavesThePictureAsLoaded() {
        QImage image = paper(QSize(300, 200));
        dot(image, QPointF(100.4, 80.2), 9, Qt::black);
        auto source = std::make_shared<ImageSource>(image);
        // At zero degrees the same shared source comes back; any other angle gives a new one.
        QCOMPARE(levelledSource(source, 0, qRgb(255, 255, 255)), source);
        QVERIFY(levelledSource(source, 0.5, qRgb(255, 255, 255)) != source);
        const LoadedPicture loaded{image, image.size(), source};
        const LoadedPicture same = levelPicture(loaded, 0);
        // An equal cacheKey means the very same image data, neither copied nor resampled.
        QCOMPARE(same.image.cacheKey(), image.cacheKey());
        QCOMPARE(same.full, loaded.full);
        // The shown copy is likewise returned untouched at zero.
        QCOMPARE(turnShownCopy(image, image.size(), 0, qRgb(255, 255, 255)).cacheKey(),
                 image.cacheKey());
    }

    void shownCopyIsTheTurnedPicture() {
        // A picture shown as it is: its turned copy is the turned source's whole region.
        QImage image = paper(QSize(640, 480));
        for (int i = 0; i < 12; ++i)
            dot(image, QPointF(50.3 * i + 20, 37.1 * i + 30), 8, QColor(20 * i, 40, 200));
        const LoadedPicture loaded{image, image.size(), nullptr};
        // No full source is given, so the shown image is the whole picture.
        const LoadedPicture level = levelPicture(loaded, -1.7);
        QCOMPARE(level.pixelSize, image.size());
        const TurnedSource turned(std::make_shared<ImageSource>(image), -1.7,
                                  backgroundColour(image));
        // The turned copy must equal a TurnedSource over the image with the picture's own
        // background colour.
        QCOMPARE(level.image, turned.region(QRect(QPoint(), image.size())));
        // Its own pixels are those turned pixels, read through a source that knows the
        // picture as loaded.
        QVERIFY(level.full && level.full->original());
        QCOMPARE(level.full->region(QRect(QPoint(), image.size())), level.image);
    }

    void turnedCopyCoversTheScreen_data() {
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("turned");
        QTest::newRow("quarter-size JPEG copy")
            << QSize(3000, 2250) << QSize(1920, 1080) << QSize(1920, 1440);
        // max(0.96, 0.18) = 0.96 gives 1920 × 5760, so the copy still covers the screen's width.
        QTest::newRow("tall copy") << QSize(2000, 6000) << QSize(1920, 1080) << QSize(1920, 5760);
        QTest::newRow("smaller than the screen")
            << QSize(800, 600) << QSize(1920, 1080) << QSize(800, 600);
        QTest::newRow("larger one way only")
            << QSize(2500, 900) << QSize(1920, 1080) << QSize(2500, 900);
        // With an empty screen size the copy is left as shown.
        QTest::newRow("no screen known") << QSize(3000, 2250) << QSize() << QSize(3000, 2250);
    }
    void turnedCopyCoversTheScreen() {
        QFETCH(QSize, shown);
        QFETCH(QSize, screen);
        QFETCH(QSize, turned);
        QCOMPARE(turnedCopySize(shown, screen), turned);
    }

    void largeShownCopyTurnsIntoTheScreensSize() {
        // A copy decoded larger than the screen needs comes out in the screen's size, a dot
        // where the turn puts it, scaled; the full-resolution pixels stay the picture's.
        const QSize size(2400, 1800);
        QImage image = paper(size);
        const QPointF centre(1700.4, 420.7);
        dot(image, centre, 30, Qt::black);
        const QImage shown =
            image.scaled(1200, 900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const LoadedPicture loaded{shown, size, std::make_shared<ImageSource>(image)};
        // For a 1200 × 900 copy on a 600 × 400 screen the factor is max(0.5, 0.44) = 0.5, giving
        // 600 × 450: a quarter of the 2400-pixel picture.
        const LoadedPicture level = levelPicture(loaded, -2, QSize(600, 400));
        QCOMPARE(level.image.size(), QSize(600, 450));
        QCOMPARE(level.pixelSize, size);
        QCOMPARE(level.full->size(), size);
        const QPointF expected = LevelTurn(size, -2).toLevelled(centre);
        // The copy is a quarter of the full picture, so the predicted full-resolution centre is
        // divided by 4.
        const std::optional<QPointF> inCopy = snapIn(level.image, expected / 4);
        QVERIFY(inCopy);
        QVERIFY2(QLineF(*inCopy, expected / 4).length() < 0.1,
                 qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)")
                                .arg(inCopy->x())
                                .arg(inCopy->y())
                                .arg(expected.x() / 4)
                                .arg(expected.y() / 4)));
    }

    void reducedShownCopyTurnsAsThePicture() {
        // A picture shown at a third of its size: a dot lands in the turned copy where the
        // turn puts it, scaled; the full-resolution pixels are turned alike.
        const QSize size(1800, 1200);
        QImage image = paper(size);
        const QPointF centre(1400.6, 250.3);
        dot(image, centre, 24, Qt::black);
        const QImage shown =
            image.scaled(600, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const LoadedPicture loaded{shown, size, std::make_shared<ImageSource>(image)};
        // No screen size is passed, so the turned copy keeps the shown 600 × 400, a third of the
        // picture.
        const LoadedPicture level = levelPicture(loaded, 5);
        QCOMPARE(level.image.size(), shown.size());
        QVERIFY(level.full);
        const QPointF expected = LevelTurn(size, 5).toLevelled(centre);
        const std::optional<QPointF> inCopy = snapIn(level.image, expected / 3);
        QVERIFY(inCopy);
        QVERIFY(QLineF(*inCopy, expected / 3).length() < 0.1);
        // The snap window is placed in full-resolution coordinates and read from the levelled full
        // source, not from the copy.
        const QRect around = snapArea(expected).intersected(QRect(QPoint(), size));
        const std::optional<QPointF> inFull =
            snapToMarker(level.full->region(around), around.topLeft(), expected);
        QVERIFY(inFull);
        QVERIFY(QLineF(*inFull, expected).length() < 0.05);
    }
};

QTEST_MAIN(TestTurnedSource)
#include "tst_turned_source.moc"
