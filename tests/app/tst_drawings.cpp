/*
 * Checks the pictures that qm::drawings paints. A table of named draw calls with their logical
 * sizes is run at device pixel ratios 1 and 2, checking each pixmap's size and ratio and that the
 * shape has ink on a transparent ground. The other tests count pixels of a colour class inside
 * parts of an image, given as fractions of its size, to check where a picture puts its accents.
 * These cover the ring in each two-click hint, the green axis in the equal-scale pictures, the
 * icon pointer's ink around its hot spot, and an empty picture for unknown pointer numbers. The
 * count helper and the colour tests are shared by all of them.
 */
#include "common/ui/drawings.h"

#include <QImage>
#include <QTest>

#include <functional>

namespace dr = qm::drawings;

namespace {

using Draw = std::function<QPixmap(qreal)>;

// One drawn picture: a name for row tags, its size in device-independent pixels and the call that
// paints it at a given ratio.
struct Picture {
    const char *name;
    QSize logical;
    Draw draw;
};

// Built once, on first use. Data rows carry only an index into this list, which the test then
// looks up.
const QList<Picture> &pictures() {
    static const QList<Picture> list = {
        {"two-click button", dr::kIconButtonSize, [](qreal r) { return dr::iconTwoClickAxes(r); }},
        {"help button", dr::kIconButtonSize, [](qreal r) { return dr::iconHelp(r); }},
        {"tilt button", dr::kIconButtonSize, [](qreal r) { return dr::iconTilt(r); }},
        {"up key", {33, 33}, [](qreal r) { return dr::keyArrow(Qt::UpArrow, r); }},
        {"left key", {33, 33}, [](qreal r) { return dr::keyArrow(Qt::LeftArrow, r); }},
        {"enter key", {43, 65}, [](qreal r) { return dr::keyEnter(r); }},
        {"space bar", {79, 33}, [](qreal r) { return dr::keySpace(79, r); }},
        {"hint 1.", {137, 145}, [](qreal r) { return dr::twoClickHint(0, r); }},
        {"hint 2.", {137, 145}, [](qreal r) { return dr::twoClickHint(1, r); }},
        {"x from y", {156, 156}, [](qreal r) { return dr::equalScaleXFromY(r); }},
        {"y from x", {155, 156}, [](qreal r) { return dr::equalScaleYFromX(r); }},
        {"icon pointer", {32, 32}, [](qreal r) { return dr::cursorIconShape(r); }},
        {"arrow preview", {24, 24}, [](qreal r) { return dr::cursorPreview(1, r); }},
        {"cross-hair preview", {24, 24}, [](qreal r) { return dr::cursorPreview(2, r); }},
        {"up arrow preview", {24, 24}, [](qreal r) { return dr::cursorPreview(10, r); }},
        {"about logo", {97, 97}, [](qreal r) { return dr::aboutLogo(r); }},
        {"app icon 16", {16, 16}, [](qreal r) { return dr::appIcon(16, r); }},
        {"app icon 256", {256, 256}, [](qreal r) { return dr::appIcon(256, r); }},
        {"file icon 16", {16, 16}, [](qreal r) { return dr::projectFileIcon(16, r); }},
        {"file icon 48", {48, 48}, [](qreal r) { return dr::projectFileIcon(48, r); }},
    };
    return list;
}

// Pixels of img inside the part of it given in fractions of its size that satisfy test.
int count(const QImage &img, QRectF part, const std::function<bool(QColor)> &test) {
    // Fractions are scaled and rounded to pixels, then clipped to the image. For a 137 × 145 hint
    // at 1x, part (0.65, 0.5, 0.35, 0.5) becomes x 89, y 73, 48 × 73 pixels. That reaches row 145,
    // so it is cut back to row 144.
    const QRect r = QRect(qRound(part.left() * img.width()), qRound(part.top() * img.height()),
                          qRound(part.width() * img.width()), qRound(part.height() * img.height()))
                        .intersected(img.rect());
    int n = 0;
    // QRect's right and bottom are inclusive, hence <=; an empty rectangle counts nothing.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// An alpha of 200 or more counts as ink, so faint anti-aliased edges do not.
bool opaque(QColor c) {
    return c.alpha() >= 200;
}
// A hue is judged by how far one channel exceeds the others, so lighter and darker shades pass
// too. Pure blue (0, 0, 255) exceeds both red and green by 255.
bool accentBlue(QColor c) {
    return opaque(c) && c.blue() - c.red() > 80 && c.blue() - c.green() > 40;
}
bool strongGreen(QColor c) {
    return opaque(c) && c.green() - c.red() > 60 && c.green() - c.blue() > 40;
}
bool strongRed(QColor c) {
    return opaque(c) && c.red() - c.green() > 80 && c.red() - c.blue() > 80;
}

const QRectF kWhole(0, 0, 1, 1);

} // namespace

// The program's drawn pictures: sizes at both scales, and that each shows what it should.
class TestDrawings : public QObject {
    Q_OBJECT

private slots:
    // Two rows per picture, tagged like "about logo @2x".
    void sizeAndInk_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("dpr");
        for (int i = 0; i < pictures().size(); ++i)
            for (qreal dpr : {1.0, 2.0})
                QTest::addRow("%s @%gx", pictures()[i].name, dpr) << i << dpr;
    }

    // Right device size and ratio, and real ink on the transparent ground.
    void sizeAndInk() {
        QFETCH(int, index);
        QFETCH(qreal, dpr);
        const Picture &pic = pictures()[index];
        const QPixmap pm = pic.draw(dpr);
        // A logical size of 79 × 33 at ratio 2 must give a pixmap of 158 × 66 device pixels.
        QCOMPARE(pm.size(), pic.logical * dpr);
        QCOMPARE(pm.devicePixelRatio(), dpr);
        QCOMPARE(pm.deviceIndependentSize(), QSizeF(pic.logical));
        const QImage img = pm.toImage();
        QVERIFY(img.hasAlphaChannel());
        const int area = img.width() * img.height();
        const int ink = count(img, kWhole, opaque);
        // More than one pixel in 50 must be ink: a 33 × 33 key at 1x has 1089 pixels and needs at
        // least 22.
        QVERIFY2(ink * 50 > area, qPrintable(QStringLiteral("only %1 of %2").arg(ink).arg(area)));
        QVERIFY(ink < area); // the ground round the shape stays transparent
    }

    void twoClickHintMarksTheExpectedEnd_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1. @1x") << 0 << 1.0;
        QTest::newRow("1. @2x") << 0 << 2.0;
        QTest::newRow("2. @1x") << 1 << 1.0;
        QTest::newRow("2. @2x") << 1 << 2.0;
    }

    // The blue ring sits round the top end of the vertical axis for the first click and round
    // the right end of the horizontal axis for the second, never both.
    void twoClickHintMarksTheExpectedEnd() {
        QFETCH(int, step);
        QFETCH(qreal, dpr);
        const QImage img = dr::twoClickHint(step, dpr).toImage();
        // The top 30 % of the picture, against the right 35 % of its lower half.
        const int top = count(img, QRectF(0, 0, 1, 0.3), accentBlue);
        const int right = count(img, QRectF(0.65, 0.5, 0.35, 0.5), accentBlue);
        // The counted area grows with the square of the ratio: 40 pixels at 1x, 160 at 2x.
        const int minimum = qRound(40 * dpr * dpr);
        if (step == 0) {
            QVERIFY2(top > minimum, qPrintable(QString::number(top)));
            QCOMPARE(right, 0);
        } else {
            QVERIFY2(right > minimum, qPrintable(QString::number(right)));
            QCOMPARE(top, 0);
        }
    }

    // The axis that takes the other's length is the green one: the vertical axis for X from Y,
    // the horizontal axis for Y from X.
    void equalScaleSwingsTheGreenAxis() {
        // Both pictures are drawn at the functions' default ratio.
        const QImage xFromY = dr::equalScaleXFromY().toImage();
        const QImage yFromX = dr::equalScaleYFromX().toImage();
        // Middle stretches of the vertical and the horizontal axis, clear of the arc.
        const QRectF vertical(0.1, 0.35, 0.2, 0.35);
        const QRectF horizontal(0.3, 0.7, 0.3, 0.2);
        QVERIFY(count(xFromY, vertical, strongGreen) > 100);
        QVERIFY(count(xFromY, horizontal, strongRed) > 100);
        // The horizontal axis of X from Y has no strong green pixel at all.
        QCOMPARE(count(xFromY, horizontal, strongGreen), 0);
        QVERIFY(count(yFromX, horizontal, strongGreen) > 100);
        QVERIFY(count(yFromX, vertical, strongRed) > 100);
        QCOMPARE(count(yFromX, vertical, strongGreen), 0);
    }

    // The icon pointer's ink is centred on its hot spot.
    void iconPointerCentredOnHotSpot() {
        // At ratio 2 every logical coordinate doubles, so the hot spot is scaled by 2 as well.
        const QImage img = dr::cursorIconShape(2.0).toImage();
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (opaque(img.pixelColor(x, y)))
                    ink |= QRect(x, y, 1, 1);
        const QPoint hot = dr::kCursorIconHotSpot * 2;
        QVERIFY(opaque(img.pixelColor(hot)));
        // The box centre may lie up to 2 device pixels from the hot spot, counted along both axes
        // together.
        QVERIFY2((ink.center() - hot).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(ink.center().x()).arg(ink.center().y())));
        // A box smaller than the image in both directions leaves a transparent margin.
        QVERIFY(ink.width() < img.width() && ink.height() < img.height());
    }

    void unknownPointerNumberGivesAnEmptyPicture() {
        // Pointer numbers 0 and 16 still give a picture of the preview size, but one with no
        // opaque pixel.
        for (int n : {0, 16}) {
            const QPixmap pm = dr::cursorPreview(n, 2.0);
            QCOMPARE(pm.deviceIndependentSize(),
                     QSizeF(dr::kCursorPreviewSize, dr::kCursorPreviewSize));
            QCOMPARE(count(pm.toImage(), kWhole, opaque), 0);
        }
    }
};

QTEST_MAIN(TestDrawings)
#include "tst_drawings.moc"
