#include "extraction/curve_sampling.h"

#include <QTest>
#include <cmath>

// The points a followed curve turns into: at X steps (shared multiples of the step, exponent
// steps on a log axis, loops in path order) and every N pixels along it.
class TestCurveSampling : public QObject {
    Q_OBJECT

private slots:
    void atStep_data();
    void atStep();
    void loopGivesEachXInPathOrder();
    void every_data();
    void every();
    void bridgedGapIsFilledSmoothly();
};

namespace {

// A traced line along y = f(x) at every pixel column centre from x0 to x1.
qm::TracedCurve columns(double x0, double x1, const std::function<double(double)> &f) {
    qm::TracedCurve c;
    for (double x = x0; x <= x1; x += 1)
        c.points.push_back(QPointF(x, f(x)));
    return c;
}

// X: picture 100 -> value `x0`, picture 500 -> `x1`; Y: picture 400 -> 0, 0 -> 100.
qm::PlotMapping mapping(double x0, double x1, bool logX) {
    return qm::PlotMapping(*qm::PlotMapping::axisFromValues(100, x0, 500, x1, logX),
                           *qm::PlotMapping::axisFromValues(400, 0, 0, 100, false));
}

} // namespace

void TestCurveSampling::atStep_data() {
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<bool>("logX");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("first"); // the first X values on the line (120.5 to 480.5)
    QTest::newRow("linear") << 0.0 << 10.0 << false << 0.5 << QList<double>{1.0, 1.5, 2.0};
    QTest::newRow("start not a multiple")
        << 0.3 << 10.3 << false << 1.0 << QList<double>{1.3, 2.3, 3.3};
    // Turned round, so X rises along the points.
    QTest::newRow("falling axis") << 10.0 << 0.0 << false << 2.0 << QList<double>{2.0, 4.0, 6.0};
    QTest::newRow("log, a tenth of a decade")
        << 1.0 << 10000.0 << true << 0.1
        << QList<double>{std::pow(10.0, 0.3), std::pow(10.0, 0.4), std::pow(10.0, 0.5)};
}

void TestCurveSampling::atStep() {
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(bool, logX);
    QFETCH(double, step);
    QFETCH(QList<double>, first);
    const qm::PlotMapping m = mapping(x0, x1, logX);
    qm::TracedCurve c = columns(120.5, 480.5, [](double x) { return 300 - 0.25 * x; });
    qm::CurveSampling::orientAlongX(c, m);
    const std::vector<qm::CurvePoint> points = qm::CurveSampling::atStep(c, m, step);
    QVERIFY(points.size() > 3);
    for (int i = 0; i < first.size(); ++i)
        QVERIFY2(std::abs(points[size_t(i)].value.x - first[i]) <= 1e-9 * std::abs(first[i]),
                 qPrintable(QString::number(points[size_t(i)].value.x, 'g', 17)));
    for (const qm::CurvePoint &p : points) {
        // On the line, and the picture position is where that X lies.
        QVERIFY(std::abs(p.picture.y() - (300 - 0.25 * p.picture.x())) < 1e-9);
        const qm::PlotValue v = m.value(p.picture);
        QVERIFY(std::abs(v.x - p.value.x) <= 1e-9 * std::max(1.0, std::abs(v.x)));
        QVERIFY(std::abs(v.y - p.value.y) < 1e-9);
    }
    QCOMPARE(qm::CurveSampling::atStep(c, m, 0).size(), size_t(0));
    QCOMPARE(qm::CurveSampling::atStep(c, m, 1e-12).size(), size_t(0));
}

void TestCurveSampling::loopGivesEachXInPathOrder() {
    qm::TracedCurve c;
    c.closed = true;
    for (int i = 0; i < 800; ++i) {
        const double t = 2 * M_PI * i / 800;
        c.points.push_back(QPointF(300 + 100 * std::cos(t), 200 + 60 * std::sin(t)));
    }
    const qm::PlotMapping m = mapping(0, 10, false); // X = (x - 100) / 40
    const std::vector<qm::CurvePoint> points = qm::CurveSampling::atStep(c, m, 1);
    // X 3 to 7 lie inside the loop's X range twice (2.5 to 7.5), 5 values each way round.
    QCOMPARE(points.size(), size_t(10));
    QList<double> xs;
    for (const qm::CurvePoint &p : points)
        xs << p.value.x;
    QCOMPARE(xs, (QList<double>{7, 6, 5, 4, 3, 3, 4, 5, 6, 7}));
    for (size_t i = 0; i < 5; ++i)
        QVERIFY(points[i].picture.y() > 200 && points[i + 5].picture.y() < 200);
}

void TestCurveSampling::every_data() {
    QTest::addColumn<double>("n");
    QTest::addColumn<bool>("closed");
    QTest::newRow("every pixel, open") << 1.0 << false;
    QTest::newRow("every 7.5 pixels, open") << 7.5 << false;
    QTest::newRow("every 5 pixels, loop") << 5.0 << true;
}

void TestCurveSampling::every() {
    QFETCH(double, n);
    QFETCH(bool, closed);
    qm::TracedCurve c;
    c.closed = closed;
    for (int i = 0; i < 600; ++i) {
        const double t = 2 * M_PI * i / 600;
        c.points.push_back(closed ? QPointF(300 + 80 * std::cos(t), 200 + 80 * std::sin(t))
                                  : QPointF(100.5 + i, 200 + 20 * std::sin(t)));
    }
    const std::vector<qm::CurvePoint> points =
        qm::CurveSampling::every(c, mapping(0, 10, false), n);
    QVERIFY(points.size() > 10);
    QCOMPARE(points.front().picture, c.points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF d = points[i].picture - points[i - 1].picture;
        // Chords of n along a gently bent line.
        QVERIFY2(std::abs(std::hypot(d.x(), d.y()) - n) < 0.02 * n,
                 qPrintable(QString::number(std::hypot(d.x(), d.y()))));
    }
    if (closed) // the loop's length 2π · 80 in steps of n, its start once
        QCOMPARE(int(points.size()), int(std::ceil(2 * M_PI * 80 / n)));
}

void TestCurveSampling::bridgedGapIsFilledSmoothly() {
    // A parabola traced with a 10-pixel gap: the filled-in stretch follows the bend.
    auto f = [](double x) { return 200 + 0.002 * (x - 300) * (x - 300); };
    qm::TracedCurve c = columns(250.5, 350.5, f);
    c.points.erase(c.points.begin() + 45, c.points.begin() + 55);
    const std::vector<QPointF> line = qm::CurveSampling::centreLine(c);
    for (const QPointF &p : line)
        QVERIFY2(std::abs(p.y() - f(p.x())) < 0.02,
                 qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y() - f(p.x()))));
    QVERIFY(line.size() > c.points.size() + 15);
}

QTEST_MAIN(TestCurveSampling)
#include "tst_curve_sampling.moc"
