#include "calibration/plot_mapping.h"
#include "calibration/readout.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace {

// A window as the mapping sees it: markers, axis values, log flags, imgBild and the picture.
struct Layout {
    qm::Markers markers;
    double startX = 0, endeX = 100, startY = 0, endeY = 80;
    bool logX = false, logY = false;
    qm::TwipsRect picture{120, 2160, 7575, 5535};
    qm::TwipsRect drawn{15, 15, 7545, 5505}; // inside imgBild's one-pixel border
    QSize pixels{503, 367};                  // one picture pixel per screen pixel

    qm::WindowCalibration window() const {
        qm::WindowCalibration w;
        w.markers = markers;
        w.axes = {QString::number(startX, 'g', 17), QString::number(endeX, 'g', 17),
                  QString::number(startY, 'g', 17), QString::number(endeY, 'g', 17)};
        w.logX = logX;
        w.logY = logY;
        w.picture = picture;
        w.drawn = drawn;
        w.pixels = pixels;
        return w;
    }
};

// The markers after the start-up with thickness "2": origin (734, 8054), X tick centre 3134,
// Y tick centre 6494.
qm::Markers started() {
    qm::Markers m;
    m.xAchse = {734, 8040, 2400, 28};
    m.xTick = {3120, 7950, 28, 210};
    m.yAchse = {720, 6494, 28, 1560};
    m.yTick = {675, 6480, 180, 28};
    return m;
}

// The readout written out step by step as the calibration defines it: centre lines and tick
// centres from the markers, single-precision sums with imgBild's corner, 10 to the power on a
// log axis. The code under test must give exactly these numbers.
int half(float s) {
    return int(std::nearbyint(double(s))) / 2;
}
QPointF twipsReadout(const Layout &l, float X, float Y) {
    const qm::Markers &m = l.markers;
    const double originX = std::abs(double(m.yAchse.left) + half(m.yAchse.width));
    const double tickX = double(m.xTick.left) + half(m.xTick.width);
    const double originY = std::abs(double(m.xAchse.top) + half(m.xAchse.height));
    const double tickY = double(m.yTick.top) + half(m.yTick.height);
    const double kx = tickX != originX ? (l.endeX - l.startX) / (tickX - originX) : 0.0;
    const double ky = originY != tickY ? (l.endeY - l.startY) / (originY - tickY) : 0.0;
    const float px = X + l.picture.left;
    const float py = Y + l.picture.top;
    const double vx = l.startX + kx * (px - originX);
    const double vy = l.startY + ky * (originY - py);
    return {l.logX ? std::pow(10.0, vx) : vx, l.logY ? std::pow(10.0, vy) : vy};
}

// Relative to the value, or to the axis' span where the value lies near 0.
bool close(double actual, double expected, double span) {
    const double scale = std::max({std::abs(actual), std::abs(expected), std::abs(span)});
    return std::abs(actual - expected) <= 1e-9 * scale;
}

// Pointer positions over imgBild in twips: whole screen pixels as the picture reports them, and
// the fractional ones the loupe hands on.
QList<QPointF> pointerPositions(const Layout &l) {
    QList<QPointF> out;
    for (int i = 0; i <= 8; ++i)
        out << QPointF(15.0 * (1 + i * 62), 15.0 * (1 + i * 45));
    QRandomGenerator random(21);
    for (int i = 0; i < 200; ++i)
        out << QPointF(float(random.bounded(double(l.picture.width))),
                       float(random.bounded(double(l.picture.height))));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Layout)

// The one mapping between picture positions and values, built from the window's controls.
class TestPlotMapping : public QObject {
    Q_OBJECT

private slots:
    void layouts_data() {
        QTest::addColumn<Layout>("layout");
        Layout worked;
        worked.markers = started();
        QTest::newRow("worked example") << worked;

        Layout stretched = worked;
        stretched.pixels = QSize(800, 300);
        QTest::newRow("stretched picture") << stretched;

        Layout logX = worked;
        logX.endeX = 3;
        logX.logX = true;
        QTest::newRow("log X") << logX;

        Layout logY = worked;
        logY.startY = -2;
        logY.endeY = 4;
        logY.logY = true;
        QTest::newRow("log Y") << logY;

        Layout reversed = worked;
        reversed.markers.xTick.left = 300; // the X tick left of the Y axis
        reversed.markers.yTick.top = 8500; // the Y tick below the X axis
        QTest::newRow("reversed axes") << reversed;

        Layout reduced = worked;
        reduced.pixels = QSize(4000, 2918);
        reduced.startX = 12.5;
        reduced.endeX = -3.25;
        QTest::newRow("picture shown reduced") << reduced;

        Layout moved = reduced;
        moved.picture = {135.5f, 2100.25f, 6000, 4200};
        moved.drawn = {15, 15, 5970, 4170};
        QTest::newRow("imgBild at fractional twips") << moved;
    }

    // The lblCoords readout keeps its arithmetic bit for bit.
    void twipsReadoutIsUnchanged_data() { layouts_data(); }
    void twipsReadoutIsUnchanged() {
        QFETCH(Layout, layout);
        const qm::PlotMapping mapping = qm::PlotMapping::fromWindow(layout.window());
        for (const QPointF t : pointerPositions(layout)) {
            const qm::PlotValue v = mapping.valueAtTwips(float(t.x()), float(t.y()));
            const QPointF expected = twipsReadout(layout, float(t.x()), float(t.y()));
            QCOMPARE(v.x, expected.x());
            QCOMPARE(v.y, expected.y());
        }
    }

    // At every place the pointer can be, the value at its picture position equals the readout
    // there, and the picture position of that value is the position again.
    void pictureValuesMatchTheReadout_data() { layouts_data(); }
    void pictureValuesMatchTheReadout() {
        QFETCH(Layout, layout);
        const qm::PlotMapping mapping = qm::PlotMapping::fromWindow(layout.window());
        const double spanX = layout.endeX - layout.startX;
        const double spanY = layout.endeY - layout.startY;
        for (const QPointF t : pointerPositions(layout)) {
            const float X = float(t.x()), Y = float(t.y());
            // The place the readout reads: its single-precision sum with imgBild's corner.
            const float px = X + layout.picture.left;
            const float py = Y + layout.picture.top;
            const QPointF p = mapping.picturePosition(
                QPointF(double(px) - layout.picture.left, double(py) - layout.picture.top));
            const qm::PlotValue v = mapping.value(p);
            const QPointF expected = twipsReadout(layout, X, Y);
            QVERIFY2(close(v.x, expected.x(), spanX) && close(v.y, expected.y(), spanY),
                     qPrintable(QStringLiteral("at %1, %2: %3, %4 against %5, %6")
                                    .arg(X)
                                    .arg(Y)
                                    .arg(v.x, 0, 'g', 17)
                                    .arg(v.y, 0, 'g', 17)
                                    .arg(expected.x(), 0, 'g', 17)
                                    .arg(expected.y(), 0, 'g', 17)));
            const std::optional<QPointF> back = mapping.picture(v);
            QVERIFY(back);
            QVERIFY2(std::abs(back->x() - p.x()) <= 1e-9 && std::abs(back->y() - p.y()) <= 1e-9,
                     qPrintable(QStringLiteral("%1, %2 came back as %3, %4")
                                    .arg(p.x(), 0, 'g', 17)
                                    .arg(p.y(), 0, 'g', 17)
                                    .arg(back->x(), 0, 'g', 17)
                                    .arg(back->y(), 0, 'g', 17)));
        }
    }

    // Picture pixels lie where imgBild draws them: a pixel's centre and corners in twips.
    void picturePixelsLieWhereTheyAreDrawn_data() { layouts_data(); }
    void picturePixelsLieWhereTheyAreDrawn() {
        QFETCH(Layout, layout);
        const qm::PlotMapping mapping = qm::PlotMapping::fromWindow(layout.window());
        const double sx = double(layout.drawn.width) / layout.pixels.width();
        const double sy = double(layout.drawn.height) / layout.pixels.height();
        const QPointF corner = mapping.twipsPosition(QPointF(0, 0));
        QCOMPARE(corner, QPointF(layout.drawn.left, layout.drawn.top));
        const QPointF far =
            mapping.twipsPosition(QPointF(layout.pixels.width(), layout.pixels.height()));
        QVERIFY(std::abs(far.x() - (layout.drawn.left + layout.drawn.width)) < 1e-9);
        QVERIFY(std::abs(far.y() - (layout.drawn.top + layout.drawn.height)) < 1e-9);
        const QPointF centre = mapping.twipsPosition(QPointF(10.5, 7.5));
        QVERIFY(std::abs(centre.x() - (layout.drawn.left + 10.5 * sx)) < 1e-9);
        QVERIFY(std::abs(centre.y() - (layout.drawn.top + 7.5 * sy)) < 1e-9);
        const QPointF back = mapping.picturePosition(centre);
        QVERIFY(std::abs(back.x() - 10.5) < 1e-12 && std::abs(back.y() - 7.5) < 1e-12);
    }

    // The worked example: the pointer at 1814, 5114 over imgBild reads 50 and 40; with log X from
    // 0 to 3 it reads 10 ^ 1.5. The caption is the readout's.
    void workedExample() {
        Layout l;
        l.markers = started();
        qm::PlotMapping mapping = qm::PlotMapping::fromWindow(l.window());
        qm::PlotValue v = mapping.valueAtTwips(1814, 5114);
        QCOMPARE(v.x, 50.0);
        QCOMPARE(v.y, 40.0);
        QCOMPARE(
            qm::readoutCaption(mapping, 1814, 5114, QStringLiteral("0.00"), QStringLiteral("0.00")),
            std::optional<QString>(QStringLiteral("50.00\r\n40.00")));
        const QPointF p = mapping.picturePosition(QPointF(1814, 5114));
        QVERIFY(std::abs(mapping.value(p).x - 50) < 1e-12);
        l.endeX = 3;
        l.logX = true;
        mapping = qm::PlotMapping::fromWindow(l.window());
        v = mapping.valueAtTwips(1814, 5114);
        QCOMPARE(v.x, std::pow(10.0, 1.5));
        QVERIFY(std::abs(mapping.value(p).x - std::pow(10.0, 1.5)) < 1e-9);
    }

    // An axis whose tick lies on its origin shows the start value everywhere and has no
    // picture position for a value, as the readout has it.
    void axisWithoutSpan() {
        Layout l;
        l.markers = started();
        l.markers.xTick.left = 720; // centre 734: on the Y axis' centre line
        const qm::PlotMapping mapping = qm::PlotMapping::fromWindow(l.window());
        QCOMPARE(mapping.value(QPointF(10, 10)).x, 0.0);
        QCOMPARE(mapping.value(QPointF(400, 10)).x, 0.0);
        QCOMPARE(mapping.valueAtTwips(3000, 10).x, 0.0);
        QVERIFY(!mapping.picture({0.0, 40.0}));
    }

    // Without a picture (or with imgBild given alone) positions are still finite.
    void withoutPictureOrDrawnArea() {
        Layout l;
        l.markers = started();
        l.pixels = QSize();
        qm::PlotMapping mapping = qm::PlotMapping::fromWindow(l.window());
        QCOMPARE(mapping.picturePosition(QPointF(1814, 5114)), QPointF(1799, 5099));
        QCOMPARE(mapping.value(QPointF(1799, 5099)).x, 50.0);
        l.pixels = QSize(7575, 5535);
        l.drawn = {};
        mapping = qm::PlotMapping::fromWindow(l.window());
        QCOMPARE(mapping.picturePosition(QPointF(1814, 5114)), QPointF(1814, 5114));
    }
};

QTEST_MAIN(TestPlotMapping)
#include "tst_plot_mapping.moc"
