#include "curve_charts.h"

#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "picture/image_source.h"

#include <QTest>

// Curves drawn with exactly known centre lines, followed from a click: how close the points lie
// to the true line, how much of it they cover, and that they run in the line's order.
class TestCurveTracer : public QObject {
    Q_OBJECT

private slots:
    void accuracy_data();
    void accuracy();
};

Q_DECLARE_METATYPE(charts::Kind)

void TestCurveTracer::accuracy_data() {
    QTest::addColumn<charts::Kind>("kind");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("worst");
    using charts::Kind;
    for (Kind kind : {Kind::Sine, Kind::LogExponential, Kind::Dashed, Kind::CrossingOther,
                      Kind::CrossingSame, Kind::Loop})
        for (double width : {1.0, 2.0, 3.0})
            for (bool jpeg : {false, true})
                QTest::addRow("%s, %g px, %s", charts::kindName(kind), width, jpeg ? "JPEG" : "PNG")
                    << kind << width << jpeg << (jpeg ? 0.05 : 0.02) << (jpeg ? 0.3 : 0.15);
}

void TestCurveTracer::accuracy() {
    QFETCH(charts::Kind, kind);
    QFETCH(double, width);
    QFETCH(bool, jpeg);
    QFETCH(double, median);
    QFETCH(double, worst);
    const charts::CurveChart chart = charts::drawCurveChart(kind, width, QSize(1000, 700));
    const qm::ImageSource source(jpeg ? charts::throughJpeg(chart.image, 92) : chart.image);
    auto curve = qm::CurveTracer::trace(source, chart.click, qm::CurveSettings());
    QVERIFY(curve);
    QCOMPARE(curve->closed, chart.closed);
    qm::CurveSampling::orientAlongX(*curve, chart.mapping);
    std::vector<QPointF> points;
    for (const qm::CurvePoint &p : qm::CurveSampling::every(*curve, chart.mapping, 1.0))
        points.push_back(p.picture);
    const charts::Measure m = charts::measure(chart, points, 1.0);
    qInfo("median %.4f worst %.4f coverage %.4f points %d backwards %d", m.median, m.worst,
          m.coverage, m.counted, m.backwards);
    QVERIFY2(m.median <= median, qPrintable(QString::number(m.median)));
    QVERIFY2(m.worst <= worst, qPrintable(QString::number(m.worst)));
    QVERIFY2(m.coverage >= 0.99, qPrintable(QString::number(m.coverage)));
    QCOMPARE(m.backwards, 0);
}

QTEST_MAIN(TestCurveTracer)
#include "tst_curve_tracer.moc"
