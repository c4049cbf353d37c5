/*
 * Checks the levelling functions: findLevel and findLevelAngle, which measure how far a picture is
 * turned from its long lines, snapToLine, which moves a click onto the middle of a nearby line,
 * and levelAngleOfLine, which turns two points into an angle. Each test draws its own picture
 * (charts turned by a known angle, some degraded to a blurred, noisy JPEG, or single lines drawn
 * anti-aliased or with exact pixel shares), wraps it in an ImageSource and compares what is found
 * with the angle drawn. Positive angles are lines rising to the right in y-down image coordinates.
 */
#include "exact_drawing.h"
#include "levelling/level_finder.h"
#include "levelling/level_turn.h"
#include "picture/image_source.h"
#include "turned_chart.h"

#include <QPainter>
#include <QTest>

using namespace qm;

namespace {

// A fresh white sheet per call, so each test draws on its own image.
QImage paper(QSize size = QSize(800, 600)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A line of `width` pixels from a to b, anti-aliased, flat ends.
void drawLine(QImage &image, QLineF line, double width, QColor colour = Qt::black) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, width);
    // Flat caps end the stroke exactly at the line's ends, so the drawn length is the line's
    // length, not length plus width.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(line);
}

// The line through `centre` turned by `degrees` (LevelTurn's convention) from horizontal, or
// from vertical.
QLineF turnedLine(QPointF centre, double length, double degrees, bool vertical) {
    const double a = degrees * M_PI / 180;
    // Horizontal lines run along (cos a, −sin a), so a positive angle raises the right end in
    // y-down coordinates; vertical ones along (sin a, cos a): at 1 degree and length 1000, half is
    // (8.73, 499.92), so the top end lies left of the bottom, the case angleOfTwoPoints counts as
    // +1.
    const QPointF half = vertical ? QPointF(std::sin(a), std::cos(a)) * (length / 2)
                                  : QPointF(std::cos(a), -std::sin(a)) * (length / 2);
    return QLineF(centre - half, centre + half);
}

// Five decimals, fine enough to read a remaining turn against bounds down to 0.01 degree.
QString off(double value) {
    return QString::number(value, 'f', 5);
}

} // namespace

// The level angle found from a chart's own lines, automatically and from two snapped clicks.
class TestLevelFinder : public QObject {
    Q_OBJECT

private slots:
    void findsTheTurnOfAChart_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<double>("bound");
        // Bounds as for charts 3000 pixels wide; these are 1600 wide.
        for (const double d : {0.4, 1.0, 3.0, -0.4, -3.0, 9.5, -9.5, 0.0})
            QTest::addRow("%+.1f degrees, PNG", d) << d << false << 0.01;
        for (const double d : {0.4, 1.0, 3.0, -1.0})
            QTest::addRow("%+.1f degrees, JPEG 75 with blur and noise", d) << d << true << 0.03;
    }
    void findsTheTurnOfAChart() {
        QFETCH(double, degrees);
        QFETCH(bool, jpeg);
        QFETCH(double, bound);
        const turned_chart::Chart chart = turned_chart::drawChart(QSize(1600, 1200), degrees);
        const QImage image = jpeg ? turned_chart::scanned(chart.image, 0.7, 3, 75) : chart.image;
        const ImageSource source(image);
        // The markers lie near the axes, not on them.
        LevelHints hints;
        // 6 pixels below the X axis at 40% of its length, and 5 pixels left of the Y axis at 60%,
        // so the finder must search around each hint rather than start on the line.
        hints.xAxis = chart.xAxis.pointAt(0.4) + QPointF(0, 6);
        hints.yAxis = chart.yAxis.pointAt(0.6) + QPointF(-5, 0);
        const std::optional<LevelFinding> found = findLevel(source, hints);
        QVERIFY(found);
        QVERIFY2(
            std::fabs(found->degrees - degrees) <= bound,
            qPrintable(QStringLiteral("remaining turn %1").arg(off(found->degrees - degrees))));
        // It measured the axes, not the frame or the grid.
        QVERIFY(found->horizontal);
        // The measured horizontal line, evaluated at the X axis centre's x, must pass within 0.3
        // pixel of that centre's y; the vertical one likewise with x and y swapped.
        QVERIFY(std::fabs(found->horizontal->across(chart.xAxis.center().x()) -
                          chart.xAxis.center().y()) < 0.3);
        QVERIFY(found->vertical);
        QVERIFY(std::fabs(found->vertical->across(chart.yAxis.center().y()) -
                          chart.yAxis.center().x()) < 0.3);
        // Without hints the longest lines serve as well.
        const std::optional<double> plain = findLevelAngle(source);
        QVERIFY(plain);
        QVERIFY(std::fabs(*plain - degrees) <= bound);
    }

    // A line drawn with each pixel's exact share is measured to within a ten-thousandth of a
    // degree: what keeps far readings on a levelled picture as exact as on a straight one.
    void measuresAnExactLineClosely_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("vertical");
        for (const double d : {0.4, -1.0, 3.0, 9.5})
            for (const double w : {1.0, 2.7})
                QTest::addRow("%+.1f degrees, %.1f px, horizontal", d, w) << d << w << false;
        QTest::newRow("-0.7 degrees, 1.6 px, vertical") << -0.7 << 1.6 << true;
        QTest::newRow("2.2 degrees, 4.0 px, vertical") << 2.2 << 4.0 << true;
    }
    void measuresAnExactLineClosely() {
        QFETCH(double, degrees);
        QFETCH(double, width);
        QFETCH(bool, vertical);
        // The centre (1200.3, 900.7) lies off the pixel grid, so both edges of the line cut pixels
        // at fractional shares along its 1700 pixels.
        QImage image = paper(QSize(2400, 1800));
        exact_drawing::drawLine(image, turnedLine(QPointF(1200.3, 900.7), 1700, degrees, vertical),
                                width, Qt::black);
        const ImageSource source(image);
        const std::optional<LevelFinding> found = findLevel(source);
        QVERIFY(found);
        // A vertical line must be reported as one, and a horizontal line must leave vertical
        // empty.
        QCOMPARE(found->vertical.has_value(), vertical);
        QVERIFY2(std::fabs(found->degrees - degrees) <= 0.0001,
                 qPrintable(QStringLiteral("remaining turn %1")
                                .arg(QString::number(found->degrees - degrees, 'f', 6))));
    }

    // Clicks snapped near the ends of such a line give its angle as closely. A line of a
    // fraction over whole pixels wide is the hard case: its centre, taken pixel by pixel, is off
    // by up to 0.02 pixel in a pattern that repeats as the line climbs a pixel.
    void levelsByTwoClicksOnAnExactLine_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("width");
        for (const double d : {0.4, -0.25, 1.3})
            for (const double w : {1.0, 3.75})
                QTest::addRow("%+.2f degrees, %.2f px", d, w) << d << w;
        QTest::newRow("+0.40 degrees, 2.40 px") << 0.4 << 2.4;
    }
    void levelsByTwoClicksOnAnExactLine() {
        QFETCH(double, degrees);
        QFETCH(double, width);
        QImage image = paper(QSize(2400, 1800));
        const QLineF line = turnedLine(QPointF(1200.3, 1500.7), 2000, degrees, false);
        exact_drawing::drawLine(image, line, width, Qt::black);
        const ImageSource source(image);
        // The clicks lie 0.94 × 2000 = 1880 pixels apart along the line; 0.0001 degree over that
        // span is 1880 × tan(0.0001°) ≈ 0.0033 pixel, so each snapped point must come far closer
        // than the 0.02-pixel centre error described above. The pointer starts 1.3 pixels below
        // one end and 0.9 above the other.
        const std::optional<QPointF> a = snapToLine(source, line.pointAt(0.03) + QPointF(0, 1.3));
        const std::optional<QPointF> b = snapToLine(source, line.pointAt(0.97) + QPointF(0, -0.9));
        QVERIFY(a && b);
        // value_or(NAN) makes a missing angle fail the check: fabs(NAN − degrees) <= 0.0001 is
        // false.
        const double found = levelAngleOfLine(*a, *b).value_or(NAN);
        QVERIFY2(
            std::fabs(found - degrees) <= 0.0001,
            qPrintable(
                QStringLiteral("remaining turn %1").arg(QString::number(found - degrees, 'f', 6))));
    }

    void levelsByTwoSnappedClicks_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("jpeg");
        for (const double d : {0.4, 1.0, 3.0, -2.0})
            QTest::addRow("%+.1f degrees, PNG", d) << d << false;
        for (const double d : {0.4, 3.0})
            QTest::addRow("%+.1f degrees, JPEG", d) << d << true;
    }
    void levelsByTwoSnappedClicks() {
        QFETCH(double, degrees);
        QFETCH(bool, jpeg);
        const turned_chart::Chart chart = turned_chart::drawChart(QSize(1600, 1200), degrees);
        const QImage image = jpeg ? turned_chart::scanned(chart.image, 0.7, 3, 75) : chart.image;
        const ImageSource source(image);
        // Near the ends of the X axis, a few pixels off it, as a user clicks.
        const std::optional<QPointF> a =
            snapToLine(source, chart.xAxis.pointAt(0.03) + QPointF(-1.7, 3.2));
        const std::optional<QPointF> b =
            snapToLine(source, chart.xAxis.pointAt(0.97) + QPointF(2.4, -2.9));
        QVERIFY(a && b);
        const std::optional<double> angle = levelAngleOfLine(*a, *b);
        QVERIFY(angle);
        // 0.02 degree for PNG and JPEG rows alike, tighter than the 0.03 the Y-axis pair gets
        // below.
        QVERIFY2(std::fabs(*angle - degrees) <= 0.02,
                 qPrintable(QStringLiteral("remaining turn %1").arg(off(*angle - degrees))));
        // And along the Y axis, a line that should be vertical.
        const std::optional<QPointF> c =
            snapToLine(source, chart.yAxis.pointAt(0.05) + QPointF(2.5, 0));
        const std::optional<QPointF> d =
            snapToLine(source, chart.yAxis.pointAt(0.95) + QPointF(-3, 1));
        QVERIFY(c && d);
        // The Y axis pair must give the same turn as the X axis, since turning a chart turns both
        // its axes by the same angle.
        QVERIFY(std::fabs(*levelAngleOfLine(*c, *d) - degrees) <= 0.03);
    }

    void findsNothingWithoutALongLine_data() {
        QTest::addColumn<QImage>("image");
        QTest::newRow("blank paper") << paper();
        QImage text = paper();
        {
            QPainter p(&text);
            QFont font = p.font();
            font.setPixelSize(18);
            p.setFont(font);
            // Twelve rows of 18-pixel text, 45 pixels apart: many short strokes but no long line.
            for (int row = 0; row < 12; ++row)
                p.drawText(20, 40 + row * 45,
                           QStringLiteral("The quick brown fox jumps over the lazy dog %1 times")
                               .arg(row));
        }
        QTest::newRow("lines of text") << text;
        QImage shortLines = paper();
        // Six horizontal strokes 250 pixels long and six vertical ones 180 long: 250 is under a
        // third of the 800-pixel width and 180 under a third of the 600-pixel height.
        for (int i = 0; i < 6; ++i) {
            drawLine(shortLines, QLineF(40 + 120 * i, 100 + 70 * i, 290 + 120 * i, 100 + 70 * i),
                     2);
            drawLine(shortLines, QLineF(60 + 110 * i, 50, 60 + 110 * i, 230), 2);
        }
        QTest::newRow("lines shorter than a third") << shortLines;
        QImage steep = paper();
        // Long enough, but turned 20 degrees, beyond the ±9.5 degrees the chart rows find.
        drawLine(steep, turnedLine(QPointF(400, 300), 700, 20, false), 2);
        drawLine(steep, turnedLine(QPointF(400, 300), 500, 20, true), 2);
        QTest::newRow("lines turned by 20 degrees") << steep;
        QImage dotted = paper();
        {
            // A row of markers is no line, however long.
            QPainter p(&dotted);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // 70 dots of diameter 4, centres 10 pixels apart, leaving 6-pixel gaps; y drifts 1
            // pixel per 100 across, so the dots lie along a slightly turned line.
            for (int x = 50; x < 750; x += 10)
                p.drawEllipse(QPointF(x, 300 + x / 100.0), 2, 2);
        }
        QTest::newRow("a row of dots") << dotted;
        QImage band = paper();
        {
            QPainter p(&band);
            // A solid block 600 × 160 whose long straight edges must not count as lines.
            p.fillRect(QRect(100, 200, 600, 160), Qt::black);
        }
        QTest::newRow("a filled band") << band;
    }
    void findsNothingWithoutALongLine() {
        QFETCH(QImage, image);
        const ImageSource source(image);
        const std::optional<double> found = findLevelAngle(source);
        QVERIFY2(!found, qPrintable(QStringLiteral("found %1").arg(found.value_or(0))));
    }

    void hintChoosesTheLine() {
        // Two long lines at different angles; each hint measures the one beside it.
        QImage image = paper(QSize(1000, 800));
        drawLine(image, turnedLine(QPointF(500, 200), 800, 0.8, false), 2);
        drawLine(image, turnedLine(QPointF(500, 600), 800, -1.6, false), 1.5);
        const ImageSource source(image);
        LevelHints hints;
        // The upper line crosses x = 300 near y = 202.8 (200 + 200 × tan 0.8°), about 12 pixels
        // above this hint; the next hint at (900, 650) is about 39 pixels below the lower line,
        // which crosses x = 900 near y = 611.2, and over 450 pixels from the upper one.
        hints.xAxis = QPointF(300, 215);
        QVERIFY(std::fabs(*findLevelAngle(source, hints) - 0.8) < 0.01);
        hints.xAxis = QPointF(900, 650);
        QVERIFY(std::fabs(*findLevelAngle(source, hints) + 1.6) < 0.01);
    }

    // NAN in a column means that line is not drawn; when both lines are drawn but disagree, as in
    // the sheared row, the horizontal line's angle wins.
    void combinesTheAxes_data() {
        QTest::addColumn<double>("horizontal"); // NAN: no such line
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("expected");
        QTest::newRow("both agree") << 1.2 << 1.2 << 1.2;
        QTest::newRow("sheared axes: the X axis decides") << 1.0 << 2.5 << 1.0;
        QTest::newRow("only a vertical line") << double(NAN) << -2.0 << -2.0;
        QTest::newRow("only a horizontal line") << 0.7 << double(NAN) << 0.7;
    }
    void combinesTheAxes() {
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        QFETCH(double, expected);
        QImage image = paper(QSize(1000, 800));
        if (!std::isnan(horizontal))
            drawLine(image, turnedLine(QPointF(520, 650), 800, horizontal, false), 2);
        if (!std::isnan(vertical))
            drawLine(image, turnedLine(QPointF(120, 380), 600, vertical, true), 2);
        const ImageSource source(image);
        const std::optional<LevelFinding> found = findLevel(source);
        QVERIFY(found);
        // Each axis must be reported exactly when its line was drawn.
        QCOMPARE(found->horizontal.has_value(), !std::isnan(horizontal));
        QCOMPARE(found->vertical.has_value(), !std::isnan(vertical));
        QVERIFY2(std::fabs(found->degrees - expected) < 0.01,
                 qPrintable(QStringLiteral("found %1").arg(found->degrees)));
    }

    void snapsToTheMiddleOfALine_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPointF>("pointerOffset");
        QTest::newRow("1 px, level, pointed 4 px below") << 1.0 << 0.0 << false << QPointF(0, 4);
        QTest::newRow("1.4 px, 2 degrees, pointed 9 px above")
            << 1.4 << 2.0 << false << QPointF(3, -9);
        QTest::newRow("3 px, -6 degrees, pointed on it") << 3.0 << -6.0 << false << QPointF();
        QTest::newRow("2 px vertical, 1 degree, pointed 5 px left")
            << 2.0 << 1.0 << true << QPointF(-5, 2);
        QTest::newRow("1 px vertical, -9 degrees") << 1.0 << -9.0 << true << QPointF(2, 0);
    }
    void snapsToTheMiddleOfALine() {
        QFETCH(double, width);
        QFETCH(double, degrees);
        QFETCH(bool, vertical);
        QFETCH(QPointF, pointerOffset);
        QImage image = paper();
        const QPointF centre(400.37, 300.61);
        const QLineF line = turnedLine(centre, 500, degrees, vertical);
        drawLine(image, line, width);
        const ImageSource source(image);
        const QPointF onLine = line.pointAt(0.3);
        const std::optional<QPointF> snapped = snapToLine(source, onLine + pointerOffset);
        QVERIFY(snapped);
        // Distance from the drawn centre line, and how far along from the pointer's foot.
        const QPointF d = *snapped - line.p1();
        const QPointF u = (line.p2() - line.p1()) / line.length();
        // The 2-D cross product of d with the unit direction u is the distance from the line
        // through p1 and p2: d = (3, 4) and u = (1, 0) give |3·0 − 4·1| = 4.
        const double across = std::fabs(d.x() * u.y() - d.y() * u.x());
        QVERIFY2(across < 0.05, qPrintable(QStringLiteral("%1 px off the centre").arg(across)));
        // Projected on u, the snap may move only across the line: it must land within 0.05 pixel
        // of the pointer's foot rather than slide along.
        const double along = QPointF::dotProduct(*snapped - (onLine + pointerOffset), u);
        QVERIFY(std::fabs(along) < 0.05);
    }

    void snapsToNothingOnBlankPaper() {
        QImage image = paper();
        drawLine(image, QLineF(100, 100, 700, 100), 2);
        const ImageSource source(image);
        QVERIFY(!snapToLine(source, QPointF(400, 300)));
        // Beyond the snapping radius.
        QVERIFY(!snapToLine(source, QPointF(400, 100 + kLineSnapRadius + 4)));
        QVERIFY(snapToLine(source, QPointF(400, 100 + kLineSnapRadius - 4)));
    }

    void angleOfTwoPoints_data() {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("degrees");
        // y points down: a line rising to the right is a chart turned counter-clockwise.
        const double one = std::atan(std::tan(M_PI / 180)) * 180 / M_PI;
        const double t = std::tan(M_PI / 180);
        // b is 1000 across and 1000 × t up, y shrinking upwards, so the line rises by one degree.
        QTest::newRow("rising to the right") << QPointF(0, 0) << QPointF(1000, -1000 * t) << one;
        QTest::newRow("same, clicked right to left")
            << QPointF(1000, -1000 * t) << QPointF(0, 0) << one;
        QTest::newRow("falling to the right: turned clockwise")
            << QPointF(0, 0) << QPointF(1000, 1000 * t) << -one;
        QTest::newRow("vertical, top drifting left")
            << QPointF(500, 0) << QPointF(500 + 1000 * t, 1000) << one;
        QTest::newRow("vertical, clicked bottom first")
            << QPointF(500 + 1000 * t, 1000) << QPointF(500, 0) << one;
        QTest::newRow("level") << QPointF(3, 7) << QPointF(900, 7) << 0.0;
    }
    void angleOfTwoPoints() {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, degrees);
        const std::optional<double> angle = levelAngleOfLine(a, b);
        QVERIFY(angle);
        QVERIFY(std::fabs(*angle - degrees) < 1e-9);
        // The reversed rows show that point order does not matter; two equal points define no line
        // and give no angle.
        QVERIFY(!levelAngleOfLine(a, a));
    }
};

QTEST_MAIN(TestLevelFinder)
#include "tst_level_finder.moc"
