/*
 * Checks the qm calibration functions on plain Markers values, without a window: axisPositions,
 * the readout's values and caption, and the rules that move markers, re-centre ticks, equal the
 * scales, reset positions and take the two axis clicks. Most tests start from started() and change
 * one value; rectangles are compared field by field in twips.
 */
#include "calibration/calibration.h"
#include "calibration/marker_geometry.h"
#include "calibration/readout.h"

#include <QLocale>
#include <QTest>
#include <cmath>

using qm::Markers;
using qm::TwipsRect;

Q_DECLARE_METATYPE(Markers)
Q_DECLARE_METATYPE(TwipsRect)

namespace {

// The markers after the start-up with thickness "2" (28 twips), bars re-attached: origin
// (734, 8054), X tick centre 3134, Y tick centre 6494.
Markers started() {
    Markers m;
    m.xAchse = {480, 8040, 2820, 28};
    m.xTick = {3120, 7950, 28, 210};
    m.yAchse = {720, 6360, 28, 1890};
    m.yTick = {675, 6480, 180, 28};
    // Re-attaching the bars makes the X bar run from the origin 734 to the X tick centre 3134,
    // width 2400, and the Y bar from the Y tick centre 6494 down to 8054, height 1560.
    qm::AchsenLängenAnpassen(m);
    return m;
}

qm::ReadoutInput readoutAt(const Markers &m, float x, float y) {
    // The pointer at (x, y) over a picture whose corner is (120, 2160) on the form, with axes 0 to
    // 100 and 0 to 80.
    qm::ReadoutInput in;
    in.markers = m;
    in.axes = {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"),
               QStringLiteral("80")};
    in.formatX = QStringLiteral("0.00");
    in.formatY = QStringLiteral("0.00");
    in.pictureLeft = 120;
    in.pictureTop = 2160;
    in.x = x;
    in.y = y;
    return in;
}

void compareRect(const TwipsRect &actual, const TwipsRect &expected) {
    QCOMPARE(actual.left, expected.left);
    QCOMPARE(actual.top, expected.top);
    QCOMPARE(actual.width, expected.width);
    QCOMPARE(actual.height, expected.height);
}

void compareMarkers(const Markers &actual, const Markers &expected) {
    compareRect(actual.xAchse, expected.xAchse);
    compareRect(actual.xTick, expected.xTick);
    compareRect(actual.yAchse, expected.yAchse);
    compareRect(actual.yTick, expected.yTick);
}

} // namespace

// The calibration and the rules that move the markers, on marker values.
class TestMarkerGeometry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void startedMarkersGiveTheWorkedPositions() {
        const Markers m = started();
        const qm::AxisPositions p = qm::axisPositions(m);
        // Each position is a centre: 720 + 14 for the origin line, 3120 + 14 for the X tick, 8040
        // + 14 for the X bar and 6480 + 14 for the Y tick.
        QCOMPARE(p.originX, 734.0);
        QCOMPARE(p.tickX, 3134.0);
        QCOMPARE(p.originY, 8054.0);
        QCOMPARE(p.tickY, 6494.0);
        // The bars form an L from the origin to the tick centres.
        compareRect(m.xAchse, {734, 8040, 2400, 28});
        compareRect(m.yAchse, {720, 6494, 28, 1560});
    }

    void readout_data() {
        QTest::addColumn<QString>("endeX");
        QTest::addColumn<bool>("logX");
        QTest::addColumn<QString>("formatX");
        QTest::addColumn<float>("xTickLeft");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<QString>("caption");
        QTest::newRow("linear") << "100" << false << "0.00" << 3120.f << 50.0 << 40.0
                                << "50.00\r\n40.00";
        QTest::newRow("log X") << "3" << true << "0.00E+00" << 3120.f << std::pow(10.0, 1.5) << 40.0
                               << "3.16E+01\r\n40.00";
        QTest::newRow("start equals end")
            << "0" << false << "0.00" << 3120.f << 0.0 << 40.0 << "0.00\r\n40.00";
        // The X tick's centre on the Y axis' centre line: X is StartX everywhere.
        QTest::newRow("tick on the origin")
            << "100" << false << "0.00" << 720.f << 0.0 << 40.0 << "0.00\r\n40.00";
        // Left of the Y axis the factor turns negative: values grow to the left.
        QTest::newRow("reversed X")
            << "100" << false << "0.00" << -1680.f << -50.0 << 40.0 << "-50.00\r\n40.00";
    }
    // In the reversed X row, tick left −1680 puts its centre 2400 left of 734, so form X 1934
    // reads 100 × 1200 / −2400 = −50.
    void readout() {
        QFETCH(QString, endeX);
        QFETCH(bool, logX);
        QFETCH(QString, formatX);
        QFETCH(float, xTickLeft);
        Markers m = started();
        m.xTick.left = xTickLeft;
        qm::AchsenLängenAnpassen(m);
        qm::ReadoutInput in = readoutAt(m, 1814, 5114);
        in.axes.endeX = endeX;
        in.logX = logX;
        in.formatX = formatX;
        const qm::ReadoutValues v = qm::readoutValues(in);
        QTEST(v.sx, "sx");
        QTEST(v.sy, "sy");
        QFETCH(QString, caption);
        QCOMPARE(qm::readoutCaption(in), std::optional<QString>(caption));
    }

    void valueBeyondTheRangeHasNoCaption() {
        qm::ReadoutInput in = readoutAt(started(), 1814, 5114);
        // End 1000 on log X gives 10^500 at the pointer, more than a double holds, so there is no
        // caption.
        in.axes.endeX = QStringLiteral("1000");
        in.logX = true;
        QVERIFY(!qm::readoutCaption(in));
    }

    void originBeyondTheLeftEdgeCountsItsDistance() {
        Markers m = started();
        m.yAchse.left = -214; // centre line at -200
        QCOMPARE(qm::axisPositions(m).originX, 200.0);
    }

    void BewegeTick_data() {
        QTest::addColumn<bool>("xAxis");
        QTest::addColumn<TwipsRect>("bar");
        QTest::addColumn<TwipsRect>("tick");
        // The X tick centred on the bar's right end, the Y tick on its top end.
        QTest::newRow("x") << true << TwipsRect{1000, 5000, 3000, 28}
                           << TwipsRect{3986, 4909, 28, 210};
        QTest::newRow("y") << false << TwipsRect{2000, 3000, 28, 4000}
                           << TwipsRect{1924, 2986, 180, 28};
        // Fractions carry through: right end 4000.75 − 14 = 3986.75, and centre 5000.5 + 29 / 2 =
        // 5015, less 105, gives 4910.
        QTest::newRow("fractions") << true << TwipsRect{1000.25f, 5000.5f, 3000.5f, 29}
                                   << TwipsRect{3986.75f, 4910.0f, 28, 210};
    }
    void BewegeTick() {
        QFETCH(bool, xAxis);
        QFETCH(TwipsRect, bar);
        QFETCH(TwipsRect, tick);
        Markers m = started();
        (xAxis ? m.xAchse : m.yAchse) = bar;
        // Only the chosen axis' bar was replaced, and only that axis' tick is re-centred.
        qm::BewegeTick(m, xAxis ? qm::Axis::X : qm::Axis::Y);
        compareRect(xAxis ? m.xTick : m.yTick, tick);
    }

    void arrowKeys_data() {
        QTest::addColumn<bool>("xAxis");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step");
        QTest::addColumn<Markers>("expected");
        Markers up = started();
        // Shift+Up: the X bar 100 twips up, its tick re-centred, the Y bar's foot follows.
        up.xAchse = {734, 7940, 2400, 28};
        up.xTick = {3120, 7849, 28, 210};
        up.yAchse = {720, 6494, 28, 1460};
        QTest::newRow("x up 100") << true << 38 << 100 << up;
        Markers right = started();
        // Right with the Y axis active: the origin moves, the X bar starts on the new line.
        right.yAchse = {1020, 6494, 28, 1560};
        right.yTick = {944, 6480, 180, 28};
        right.xAchse = {1034, 8040, 2100, 28};
        QTest::newRow("y right 300") << false << 39 << 300 << right;
        Markers down = started();
        down.yAchse = {720, 6504, 28, 1550};
        down.yTick = {644, 6490, 180, 28};
        QTest::newRow("y down 10") << false << 40 << 10 << down;
    }
    void arrowKeys() {
        QFETCH(bool, xAxis);
        QFETCH(int, key);
        QFETCH(int, step);
        Markers m = started();
        qm::moveAxisByKey(m, xAxis ? qm::Axis::X : qm::Axis::Y, key, step);
        QFETCH(Markers, expected);
        compareMarkers(m, expected);
    }

    void equalScale_data() {
        QTest::addColumn<bool>("xTakesY");
        QTest::addColumn<float>("xLength");
        QTest::addColumn<float>("yLength");
        QTest::addColumn<float>("expected");
        QTest::newRow("X takes Y's 1500") << true << 2400.f << 1500.f << 1500.f;
        QTest::newRow("Y takes X's 2400") << false << 2400.f << 1500.f << 2400.f;
        QTest::newRow("fractions kept") << true << 2400.f << 1500.5f << 1500.5f;
    }
    void equalScale() {
        QFETCH(bool, xTakesY);
        QFETCH(float, xLength);
        QFETCH(float, yLength);
        QFETCH(float, expected);
        Markers m = started();
        // Tick edges set from 720 and 8040 put their centres xLength right of 734 and yLength
        // above 8054, so the re-attached bars take exactly these lengths.
        m.xTick.left = 720 + xLength;
        m.yTick.top = 8040 - yLength;
        qm::AchsenLängenAnpassen(m);
        QCOMPARE(m.xAchse.width, xLength);
        QCOMPARE(m.yAchse.height, yLength);
        // One axis takes the other's length, fractions included, and its tick centre moves to
        // match.
        xTakesY ? qm::CropXGleichY(m) : qm::CropYGleichX(m);
        const qm::AxisPositions p = qm::axisPositions(m);
        if (xTakesY) {
            QCOMPARE(float(p.tickX - p.originX), expected);
            QCOMPARE(m.xAchse.width, expected);
        } else {
            QCOMPARE(float(p.originY - p.tickY), expected);
            QCOMPARE(m.yAchse.height, expected);
        }
    }

    void resetToStartPositions() {
        Markers m = started();
        m.xAchse = {1, 2, 2400, 28};
        m.yTick = {5, 6, 180, 28};
        const qint16 start[2][4] = {{8040, 7950, 6360, 6480}, {480, 3120, 720, 675}};
        // start[0] holds tops and start[1] lefts, for xAchse, xTick, yAchse and yTick in that
        // order; only positions are reset, widths and heights stay.
        qm::resetToStartPositions(m, start);
        compareRect(m.xAchse, {480, 8040, 2400, 28});
        compareRect(m.xTick, {3120, 7950, 28, 210});
        compareRect(m.yAchse, {720, 6360, 28, 1560});
        compareRect(m.yTick, {675, 6480, 180, 28});
    }

    void twoClicks() {
        Markers m = started();
        // The first click puts the Y bar's centre line and the Y tick's centre on it, and starts
        // the X bar there.
        qm::firstAxisClick(m, 1000, 3000);
        // Centre lines and tick centres on the clicks: a 28-twip bar, a 180 x 28 Y tick.
        QCOMPARE(m.yAchse.left, 1000.f - 14);
        QCOMPARE(m.yTick.left, 1000.f - 90);
        QCOMPARE(m.yTick.top, 3000.f - 14);
        QCOMPARE(m.xAchse.left, 1000.f);
        // The second click puts the X tick's centre line on x and the X bar's centre line on y,
        // with the 210-high X tick centred on y, its top 105 above.
        qm::secondAxisClick(m, 5000, 7000);
        QCOMPARE(m.xTick.left, 5000.f - 14);
        QCOMPARE(m.xAchse.top, 7000.f - 14);
        QCOMPARE(m.xTick.top, 7000.f - 105);
    }
};

QTEST_MAIN(TestMarkerGeometry)
#include "tst_marker_geometry.moc"
