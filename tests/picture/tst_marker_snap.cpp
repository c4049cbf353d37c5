/*
 * Checks that a pointed position snaps to the centre of a nearby drawn marker by painting pictures
 * whose true marker centres are known. Helpers paint anti-aliased dots, bars and rings on a 96×80
 * canvas, and can also pass the picture through JPEG or a palette PNG loaded with loadPictureFile.
 * snapIn crops the snap area around the pointer and hands the crop and its offset to snapToMarker.
 * The tests require the found centre to lie within a bound of the drawn one: 0.1 px, or 0.25 px
 * for 1 px crosses. They also require no result where nothing marker-like lies near the pointer,
 * and that the nearer of two dots wins.
 */
#include "picture/marker_snap.h"
#include "picture/picture_loader.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

namespace {

// RGB32 has no alpha, so every pixel takes the background colour exactly; all test coordinates lie
// inside 96×80.
QImage paper(QColor background = Qt::white) {
    QImage image(96, 80, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// The radius is half the diameter and the centre is fractional, so rim pixels are only partly
// covered and the centre must be found below pixel precision.
void drawDot(QImage &image, QPointF centre, double diameter, QColor colour) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
}

// An anti-aliased filled rectangle: a line of any width at a fractional place.
void drawBar(QImage &image, QRectF bar, QColor colour) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(bar, colour);
}

// A chart background with one anti-aliased round marker centred at `centre`.
QImage chartWithDot(QPointF centre, double diameter, QColor colour, QColor background) {
    QImage image = paper(background);
    drawDot(image, centre, diameter, colour);
    return image;
}

// A JPEG round trip at quality 90 adds compression artefacts around the dot; if decoding fails,
// the result is a null image.
QImage throughJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return QImage::fromData(bytes, "JPEG");
}

// Crosses 1 pixel wide without anti-aliasing, `arm` pixels from the centre pixel, centred on
// the pixels in `centres`, saved as a palette PNG and read back as the program reads it.
QImage paletteCrosses(const QList<QPoint> &centres, int arm, bool diagonal) {
    // The crosses are deep purple on white and drawn without anti-aliasing. With arm 3, each arm
    // covers 7 pixels and the centre pixel is set twice.
    QImage image = paper();
    const QRgb purple = qRgb(148, 0, 211);
    for (const QPoint c : centres)
        for (int i = -arm; i <= arm; ++i) {
            if (diagonal) {
                image.setPixel(c.x() + i, c.y() + i, purple);
                image.setPixel(c.x() + i, c.y() - i, purple);
            } else {
                image.setPixel(c.x() + i, c.y(), purple);
                image.setPixel(c.x(), c.y() + i, purple);
            }
        }
    // The temporary directory is removed when the function returns, after the image has been
    // loaded back into memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crosses.png"));
    // Converting to Indexed8 makes the saved file a palette PNG. A failed save returns a null
    // image, which findsTheMarkerAlone rejects.
    if (!image.convertToFormat(QImage::Format_Indexed8).save(path))
        return QImage();
    const std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(path);
    return loaded ? loaded->image : QImage();
}

// The snap area is clipped to the picture, which matters near a corner such as (0.2, 0.2). The
// copy's top-left is passed along so that the result compares directly with centres in picture
// coordinates.
std::optional<QPointF> snapIn(const QImage &picture, QPointF pointed) {
    const QRect area = qm::snapArea(pointed).intersected(picture.rect());
    return qm::snapToMarker(picture.copy(area), area.topLeft(), pointed);
}

} // namespace

// Snapping finds the true centre of a drawn marker, of the marker alone, and leaves a place
// without a compact marker alone.
class TestMarkerSnap : public QObject {
    Q_OBJECT

private slots:
    void findsTheCentreOfAnAntiAliasedDot_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QPointF>("pointerOffset");
        QTest::addColumn<bool>("jpeg");
        const QColor white(Qt::white);
        // Fractional centres keep the true centre off pixel centres. The pointer is the centre
        // plus pointerOffset, so the second row points at (44.55, 31.15).
        QTest::newRow("5 px black, pointed at the centre")
            << QPointF(40.3, 30.7) << 5.0 << QColor(Qt::black) << white << QPointF(0, 0) << false;
        QTest::newRow("7 px red, pointed 3 px off")
            << QPointF(41.55, 33.15) << 7.0 << QColor(220, 20, 30) << white << QPointF(3, -2)
            << false;
        QTest::newRow("9 px blue on grey, pointed at its rim")
            << QPointF(47.81, 38.42) << 9.0 << QColor(20, 40, 200) << QColor(200, 200, 200)
            << QPointF(4.2, 0.5) << false;
        QTest::newRow("6 px yellow on white") << QPointF(44.05, 35.95) << 6.0 << QColor(240, 200, 0)
                                              << white << QPointF(-1.5, 1.5) << false;
        QTest::newRow("white dot on black")
            << QPointF(38.62, 31.24) << 8.0 << white << QColor(Qt::black) << QPointF(1, 1) << false;
        QTest::newRow("8 px dark green, JPEG")
            << QPointF(45.37, 36.81) << 8.0 << QColor(0, 110, 40) << white << QPointF(2, 2) << true;
    }
    void findsTheCentreOfAnAntiAliasedDot() {
        QFETCH(QPointF, centre);
        QFETCH(double, diameter);
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(QPointF, pointerOffset);
        QFETCH(bool, jpeg);
        QImage picture = chartWithDot(centre, diameter, colour, background);
        if (jpeg)
            picture = throughJpeg(picture);
        const std::optional<QPointF> found = snapIn(picture, centre + pointerOffset);
        QVERIFY(found);
        const QPointF error = *found - centre;
        // The bound is on the straight-line distance between the found and the drawn centre.
        QVERIFY2(std::hypot(error.x(), error.y()) <= 0.1,
                 qPrintable(QStringLiteral("off by (%1, %2)").arg(error.x()).arg(error.y())));
    }

    // Lines touching or crossing a marker, neighbouring markers and curves nearby do not pull
    // the snapped centre off the marker.
    void findsTheMarkerAlone_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("pointed");
        QTest::addColumn<double>("bound");
        const QColor black(Qt::black);

        const QPointF dot(40.3, 30.6); // 7 px across: its edges at 36.8, 43.8, 27.1 and 34.1
        QImage picture = chartWithDot(dot, 7, black, Qt::white);
        QTest::newRow("lone dot") << picture << dot << dot + QPointF(2, -1) << 0.1;

        picture = paper();
        // The bar covers y 34.1 to 36.1 and so starts exactly at the dot's lower edge.
        drawBar(picture, QRectF(0, 34.1, 96, 2), black);
        drawDot(picture, dot, 7, black);
        QTest::newRow("dot touching a horizontal 2 px line")
            << picture << dot << dot + QPointF(0.5, 2.5) << 0.1;

        picture = paper();
        // The bar covers x 34.8 to 36.8 and ends exactly at the dot's left edge.
        drawBar(picture, QRectF(34.8, 0, 2, 80), black);
        drawDot(picture, dot, 7, black);
        QTest::newRow("dot touching a vertical 2 px line")
            << picture << dot << dot + QPointF(-2.5, 0.5) << 0.1;

        picture = paper();
        drawBar(picture, QRectF(0, 34.1, 96, 2), black);
        drawBar(picture, QRectF(34.8, 0, 2, 80), black);
        drawDot(picture, dot, 7, black);
        QTest::newRow("dot in the corner of a horizontal and a vertical 2 px line")
            << picture << dot << dot + QPointF(-1, 1) << 0.1;

        picture = paper();
        // The bar covers y 31.9 to 33.9 and crosses the dot 1.3 px below its centre at 30.6, in
        // the same black.
        drawBar(picture, QRectF(0, 31.9, 96, 2), black);
        drawDot(picture, dot, 7, black);
        QTest::newRow("dot crossed off its centre by a 2 px line of its colour")
            << picture << dot << dot << 0.1;

        const QPointF red(44.62, 35.27);
        picture = paper();
        // The red dot spans x 41.12 to 48.12 and y 31.77 to 38.77, so both grey lines run through
        // it.
        drawBar(picture, QRectF(0, 36.0, 96, 1), QColor(200, 200, 200));
        drawBar(picture, QRectF(43.0, 0, 1, 80), QColor(200, 200, 200));
        drawDot(picture, red, 7, QColor(220, 20, 30));
        QTest::newRow("dot crossed by light grid lines")
            << picture << red << red + QPointF(1, 1) << 0.1;

        picture = chartWithDot(dot, 7, black, Qt::white);
        // The grey line is drawn after the dot and lies over it at y 31.5 to 32.5, just below the
        // centre.
        drawBar(picture, QRectF(0, 31.5, 96, 1), QColor(200, 200, 200));
        QTest::newRow("dot under a light grid line")
            << picture << dot << dot + QPointF(-1, -1) << 0.1;

        const QPointF ring(44.21, 35.73);
        // With radius 4 and a 1.2 px pen, the stroke runs from radius 3.4 to 4.6, which leaves the
        // centre hollow.
        auto drawRing = [&ring](QImage &image) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(20, 40, 200), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring, 4, 4);
        };
        picture = paper();
        drawRing(picture);
        QTest::newRow("open circle") << picture << ring << ring + QPointF(3, -2.5) << 0.1;

        picture = paper();
        // The grid lines at y 37.2 and x 41.6 both pass through the ring, which spans about 39.6
        // to 48.8 across.
        drawBar(picture, QRectF(0, 37.2, 96, 1), QColor(190, 190, 190));
        drawBar(picture, QRectF(41.6, 0, 1, 80), QColor(190, 190, 190));
        drawRing(picture);
        QTest::newRow("open circle on grid lines") << picture << ring << ring << 0.1;

        // Crosses 12 px apart as a plotting program's palette PNG draws them.
        const QList<QPoint> crosses{{16, 38}, {28, 36}, {40, 40}, {52, 41}, {64, 39}, {76, 37}};
        // Pixel (52, 41) has its centre at (52.5, 41.5), and the pointer is 2 px right of and
        // below it. The neighbouring crosses lie 12 px to either side.
        QTest::newRow("x crosses 1 px wide, 12 px apart, palette PNG")
            << paletteCrosses(crosses, 3, true) << QPointF(52.5, 41.5) << QPointF(54.5, 43.5)
            << 0.25;
        QTest::newRow("x crosses, pointed at the centre")
            << paletteCrosses(crosses, 3, true) << QPointF(40.5, 40.5) << QPointF(40.5, 40.5)
            << 0.25;
        // The pointer lies on the + cross's left arm, 3 px from the centre.
        QTest::newRow("+ crosses 1 px wide, 12 px apart, palette PNG")
            << paletteCrosses(crosses, 3, false) << QPointF(52.5, 41.5) << QPointF(49.5, 41.5)
            << 0.25;

        const QPointF near(40.4, 30.3);
        picture = paper();
        {
            // An arc whose inner edge passes 3 px below the dot's edge.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(20, 60, 220), 2));
            p.setBrush(Qt::NoBrush);
            // The circle is centred at (44.4, 67.8) with radius 30, so the top of its 2 px stroke
            // spans y 36.8 to 38.8. The dot's lower edge is at 33.8, which leaves a 3 px gap.
            p.drawEllipse(QPointF(near.x() + 4, near.y() + 3.5 + 3 + 1 + 30), 30, 30);
        }
        drawDot(picture, near, 7, QColor(220, 20, 30));
        QTest::newRow("dot 3 px from a curve of another colour")
            << picture << near << near + QPointF(1, 2) << 0.1;
    }
    void findsTheMarkerAlone() {
        QFETCH(QImage, picture);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, pointed);
        QFETCH(double, bound);
        // A failed palette PNG round trip shows up here as a null picture.
        QVERIFY(!picture.isNull());
        const std::optional<QPointF> found = snapIn(picture, pointed);
        QVERIFY(found);
        const QPointF error = *found - centre;
        QVERIFY2(std::hypot(error.x(), error.y()) <= bound,
                 qPrintable(QStringLiteral("off by (%1, %2)").arg(error.x()).arg(error.y())));
    }

    // Each row is a picture and pointer for which snapping must give no result.
    void leavesThePositionWhenNothingStandsOut_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPointF>("pointed");
        QImage blank = paper();
        QTest::newRow("blank") << blank << QPointF(40.5, 30.5);
        QImage faint = blank;
        // 250 against the background's 255.
        faint.setPixelColor(41, 31, QColor(250, 250, 250)); // scanner dust, not a marker
        QTest::newRow("faint speck") << faint << QPointF(40.5, 30.5);
        QTest::newRow("dot beyond the radius")
            << chartWithDot(QPointF(70.5, 30.5), 7, Qt::black, Qt::white) << QPointF(40.5, 30.5);
        // The snap area is clipped to a small corner of a blank picture.
        QTest::newRow("at the picture's corner") << blank << QPointF(0.2, 0.2);
        QImage line = paper();
        drawBar(line, QRectF(0, 30.2, 96, 2), Qt::black);
        // The pointer sits on a long 2 px bar spanning y 30.2 to 32.2, which is not a compact
        // marker.
        QTest::newRow("on a line without a marker") << line << QPointF(40.5, 31.5);
        QImage slope = paper();
        {
            QPainter p(&slope);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 2));
            // At x 48 the line is at y 70 − 65 × 0.5 = 37.5, exactly where the pointer is.
            p.drawLine(QPointF(0, 70), QPointF(96, 5));
        }
        QTest::newRow("on a sloping curve without a marker") << slope << QPointF(48, 37.5);
    }
    void leavesThePositionWhenNothingStandsOut() {
        QFETCH(QImage, picture);
        QFETCH(QPointF, pointed);
        const std::optional<QPointF> found = snapIn(picture, pointed);
        // The coordinates are formatted only when something was found; otherwise the message is
        // empty.
        QVERIFY2(!found,
                 found ? qPrintable(
                             QStringLiteral("snapped to (%1, %2)").arg(found->x()).arg(found->y()))
                       : "");
    }

    // The pointer at (47, 31) is about 3.8 px from the right dot and 10.6 px from the left one, so
    // the right dot must win.
    void takesTheMarkerNearestThePointer() {
        QImage picture = chartWithDot(QPointF(36.4, 30.6), 6, Qt::black, Qt::white);
        drawDot(picture, QPointF(50.7, 30.2), 6, Qt::black);
        const std::optional<QPointF> found = snapIn(picture, QPointF(47, 31));
        QVERIFY(found);
        QVERIFY2(std::hypot(found->x() - 50.7, found->y() - 30.2) <= 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(found->x()).arg(found->y())));
    }
};

// QTEST_MAIN provides main and the application object, and the .moc include supplies the
// meta-object code for TestMarkerSnap.
QTEST_MAIN(TestMarkerSnap)
#include "tst_marker_snap.moc"
