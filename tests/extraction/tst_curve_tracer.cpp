/*
 * Draws curves with known centre lines, follows each from the chart's click with
 * qm::CurveTracer::trace, and scores the result; further tests check that a trace returns nothing
 * when a restriction rules the click out, and that tiling or transparency in the picture leaves
 * the traced points unchanged. In accuracy the traced curve is oriented with
 * CurveSampling::orientAlongX and resampled every pixel with CurveSampling::every before
 * charts::measure sees it, so every kind and width is judged at the same spacing. Each test draws
 * its own chart, so no test depends on another's state or on their order.
 */
#include "curve_charts.h"

#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "picture/image_source.h"
#include "picture/png_decoder.h"

#include <QColor>
#include <QTemporaryDir>
#include <QTest>

// Curves drawn with exactly known centre lines, followed from a click: how close the points lie
// to the true line, how much of it they cover, and that they run in the line's order.
class TestCurveTracer : public QObject {
    Q_OBJECT

private slots:
    void accuracy_data();
    void accuracy();
    void nothingToFollow_data();
    void nothingToFollow();
    void tilesGiveTheSameLine();
    void transparentBackgroundCountsAsWhite();
};

// Registers charts::Kind as a Qt metatype, so it can serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(charts::Kind)

void TestCurveTracer::accuracy_data() {
    QTest::addColumn<charts::Kind>("kind");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("worst");
    using charts::Kind;
    // Six kinds by three widths by two encodings give 36 rows; the JPEG rows get looser limits, a
    // median of 0.05 and a worst of 0.3, against 0.02 and 0.15 for PNG.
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
    // Only the image goes through JPEG at quality 92; the chart's click, mapping and true line
    // stay those of the drawing, so both encodings are judged against the same curve.
    const qm::ImageSource source(jpeg ? charts::throughJpeg(chart.image, 92) : chart.image);
    auto curve = qm::CurveTracer::trace(source, chart.click, qm::CurveSettings());
    QVERIFY(curve);
    // The Loop rows require closure to be detected, and the open kinds require that it is not.
    QCOMPARE(curve->closed, chart.closed);
    // Orienting before sampling means the resampled points follow the curve in its X direction by
    // the time measure counts them.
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

// Each row rules the click out in one way: a click on nothing, a colour absent from the chart, a
// box that leaves the click out, or a click beyond the 1000-pixel width; a null QPointF stands for
// the chart's own click.
void TestCurveTracer::nothingToFollow_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("colour"); // empty: taken from the click
    QTest::addColumn<QRect>("box");
    QTest::newRow("blank place") << QPointF(500, 660) << QString() << QRect();
    QTest::newRow("colour not there") << QPointF() << QStringLiteral("#00c000") << QRect();
    QTest::newRow("click outside the box") << QPointF() << QString() << QRect(0, 0, 50, 50);
    QTest::newRow("click outside the picture") << QPointF(1200, 10) << QString() << QRect();
}

void TestCurveTracer::nothingToFollow() {
    QFETCH(QPointF, at);
    QFETCH(QString, colour);
    QFETCH(QRect, box);
    const charts::CurveChart chart =
        charts::drawCurveChart(charts::Kind::Sine, 2, QSize(1000, 700));
    const qm::ImageSource source(chart.image);
    qm::CurveSettings settings;
    // A null QRect, as in most rows, is passed as is; only the box row sets a real rectangle.
    settings.box = box;
    if (!colour.isEmpty())
        settings.colour = QColor(colour).rgb();
    // When at is null the chart's click is used, so the colour and box rows fail only because of
    // their restriction, which the next check confirms.
    QVERIFY(!qm::CurveTracer::trace(source, at.isNull() ? chart.click : at, settings));
    // The same click without the restriction finds the sine.
    if (at.isNull())
        QVERIFY(qm::CurveTracer::trace(source, chart.click, qm::CurveSettings()));
}

void TestCurveTracer::tilesGiveTheSameLine() {
    // A picture large enough to be kept in compact tiles, read tile by tile.
    QTemporaryDir dir;
    const charts::CurveChart chart =
        charts::drawCurveChart(charts::Kind::Loop, 2, QSize(3000, 2100));
    const QString path = dir.filePath(QStringLiteral("loop.png"));
    QVERIFY(chart.image.save(path, "PNG"));
    // decode is given QSize(800, 600), and the test needs its full member, since that is the
    // source being traced.
    const auto loaded = qm::PngDecoder::decode(path, QSize(800, 600));
    QVERIFY(loaded && loaded->full);
    const qm::ImageSource whole(chart.image);
    const auto fromTiles = qm::CurveTracer::trace(*loaded->full, chart.click, qm::CurveSettings());
    const auto fromWhole = qm::CurveTracer::trace(whole, chart.click, qm::CurveSettings());
    QVERIFY(fromTiles && fromWhole);
    QVERIFY(fromTiles->closed);
    QVERIFY(fromTiles->points.size() > 1000);
    // Exact equality of the point lists: reading in tiles must not move a single point, not merely
    // stay within a tolerance.
    QVERIFY(fromTiles->points == fromWhole->points);
}

void TestCurveTracer::transparentBackgroundCountsAsWhite() {
    const charts::CurveChart chart =
        charts::drawCurveChart(charts::Kind::Sine, 2, QSize(1000, 700));
    // The chart's white made transparent black: seen on white as the window shows it, the line
    // is the same; read as stored, the whole picture would be black.
    QImage clear = chart.image.convertToFormat(QImage::Format_ARGB32);
    // Only exactly white pixels become fully transparent black; the anti-aliased pixels at the
    // line's edge keep their colour and stay opaque.
    for (int y = 0; y < clear.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == qRgb(255, 255, 255))
                line[x] = qRgba(0, 0, 0, 0);
    }
    // {} passes default CurveSettings, the same as qm::CurveSettings() elsewhere.
    const auto seen = qm::CurveTracer::trace(qm::ImageSource(clear), chart.click, {});
    const auto opaque = qm::CurveTracer::trace(qm::ImageSource(chart.image), chart.click, {});
    QVERIFY(seen && opaque);
    // The lists agree only if the transparent pixels are taken as white paper and not as the black
    // they store.
    QVERIFY(seen->points == opaque->points);
}

QTEST_MAIN(TestCurveTracer)
#include "tst_curve_tracer.moc"
