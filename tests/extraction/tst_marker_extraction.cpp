/*
 * Draws charts with markers at known sub-pixel centres, optionally stores them through an image
 * format, and checks that sampleMarker followed by findMarkers recovers every centre of the
 * clicked series and nothing else. chartPaper gives the background, scatter places spaced markers
 * and records each one in a shared taken list so later series keep clear of earlier ones, stored
 * round-trips the image through an encoder, and match pairs true centres with found ones. extract
 * is the path every test but two takes; those two call sampleMarker and findMarkers directly.
 * WatchedSource lets one test see the largest region findMarkers asks for at once.
 */
#include "drawn_markers.h"
#include "extraction/marker_extraction.h"
#include "picture/image_source.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <mutex>

using drawn::Kind;

namespace {

const QColor kRed(200, 0, 0);
const QColor kBlue(20, 60, 200);

// A chart: paper, a light grid and black axes below the markers.
QImage chartPaper(QSize size, bool grid = true) {
    // RGB32 has no alpha, so every pixel starts as opaque white paper.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (grid) {
        p.setPen(QPen(QColor(215, 215, 215), 1.0));
        // Spacings of 37.7 and 31.3 with fractional starts put the anti-aliased grid lines at
        // changing sub-pixel offsets, so each blends differently into the pixel columns and rows
        // around it.
        for (double x = 40.3; x < size.width() - 10; x += 37.7)
            p.drawLine(QPointF(x, 10), QPointF(x, size.height() - 30));
        for (double y = size.height() - 30.4; y > 10; y -= 31.3)
            p.drawLine(QPointF(30, y), QPointF(size.width() - 10, y));
    }
    // The axes are drawn after the grid and lie over it; a 1.5-wide pen at x 29.5 covers 28.75 to
    // 30.25, and at height - 29.5 covers height - 30.25 to height - 28.75, both just outside
    // plotBox.
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(30, size.height() - 29.5), QPointF(size.width() - 10, size.height() - 29.5));
    p.drawLine(QPointF(29.5, 10), QPointF(29.5, size.height() - 30));
    return image;
}

// The plot area of chartPaper, inside the axes.
QRect plotBox(QSize size) {
    // For a 360 x 260 chart this covers x 31 to 349 and y 10 to 228, inclusive.
    return QRect(31, 10, size.width() - 41, size.height() - 41);
}

// Places `count` markers apart from each other and from `taken` (centre, clearance) inside the
// plot area, at sub-pixel positions; returns their true centres.
QList<QPointF> scatter(QImage &image, Kind kind, double size, QColor colour, int count,
                       QList<QPair<QPointF, double>> &taken, QRandomGenerator &random) {
    QList<QPointF> centres;
    // The plot box shrunk by the marker size on every side, so each centre lies at least `size`
    // from the box edges.
    const QRectF inner = QRectF(plotBox(image.size())).adjusted(size, size, -size, -size);
    // After 5000 tries it stops, so a crowded picture can yield fewer than count centres; callers
    // that index [0] need at least one to be placed.
    for (int attempt = 0; attempt < 5000 && centres.size() < count; ++attempt) {
        const QPointF c(inner.left() + random.bounded(inner.width()),
                        inner.top() + random.bounded(inner.height()));
        // A spot is free when its distance to each taken centre is at least that entry's clearance
        // plus 1.3 times this size; next to a taken 7-pixel marker, a new 7-pixel one needs 7 +
        // 9.1 = 16.1 pixels.
        const bool free = std::all_of(taken.begin(), taken.end(), [&](const auto &t) {
            return std::hypot(t.first.x() - c.x(), t.first.y() - c.y()) >= t.second + 1.3 * size;
        });
        if (!free)
            continue;
        // The centre kept is the one drawMarker returns, not c, so the truth is whatever
        // drawMarker reports for the marker it drew.
        centres << drawn::drawMarker(image, kind, c, size, colour);
        // Each placed marker enters taken with its own size as clearance, so later calls, even for
        // other series, keep away from it.
        taken << qMakePair(c, size);
    }
    return centres;
}

// The picture as a program reads it back from a file of `format`: "png", "palette" (8-bit
// colour map), "grey", "alpha" (the paper transparent), "jpeg75" or "jpeg92".
QImage stored(const QImage &image, const QString &format) {
    // png keeps the image as it is and saves it with the default quality of -1.
    QImage toSave = image;
    const char *type = "PNG";
    int quality = -1;
    if (format == QLatin1String("palette")) {
        // ThresholdDither keeps dithering noise out of the colour map; findsEveryMarkerOfAKind
        // checks that this round trip gives back the drawing exactly.
        toSave = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    } else if (format == QLatin1String("grey")) {
        toSave = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (format == QLatin1String("alpha")) {
        // Only exact white becomes transparent, and its colour stays white, so the paper is still
        // white once alpha is set aside.
        toSave = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < toSave.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(toSave.scanLine(y));
            for (int x = 0; x < toSave.width(); ++x)
                if (line[x] == qRgb(255, 255, 255))
                    line[x] = qRgba(255, 255, 255, 0);
        }
    } else if (format.startsWith(QLatin1String("jpeg"))) {
        type = "JPEG";
        // The digits after jpeg give the quality: jpeg75 gives 75, and jpeg92 gives 92.
        quality = format.mid(4).toInt();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    toSave.save(&buffer, type, quality);
    // Decoding the saved bytes yields the picture as a file of that type would be read back, with
    // any loss or format change from the encoder.
    return QImage::fromData(bytes, type);
}

// The found centre nearest each true centre within `reach`, each found one used once.
struct Matched {
    int found = 0;     // true centres matched
    double worst = 0;  // their largest error
    int unmatched = 0; // found centres matched to none
};
// True centres are taken in order, and each takes the nearest unused found centre that lies
// strictly closer than reach; the pairing is greedy, so an earlier truth can take the found centre
// a later one was nearest to.
Matched match(const QList<QPointF> &truth, const std::vector<QPointF> &found, double reach) {
    Matched m;
    std::vector<char> used(found.size(), 0);
    for (const QPointF t : truth) {
        int best = -1;
        double bestDistance = reach;
        for (size_t i = 0; i < found.size(); ++i) {
            const double d = std::hypot(found[i].x() - t.x(), found[i].y() - t.y());
            if (!used[i] && d < bestDistance) {
                best = int(i);
                bestDistance = d;
            }
        }
        if (best < 0)
            continue;
        used[size_t(best)] = 1;
        ++m.found;
        m.worst = std::max(m.worst, bestDistance);
    }
    // Any found centre never taken counts as unmatched; when found is empty, found and unmatched
    // are both 0.
    m.unmatched = int(std::count(used.begin(), used.end(), 0));
    return m;
}

// Samples at the click and then searches the box; an empty result means either that no sample was
// taken or that no markers were found.
std::vector<QPointF> extract(const QImage &picture, QPointF click, QRect box) {
    const qm::ImageSource source(picture);
    const std::optional<qm::MarkerSample> sample = qm::sampleMarker(source, click);
    if (!sample)
        return {};
    return qm::findMarkers(source, *sample, box);
}

QString describe(const Matched &m, int expected) {
    return QStringLiteral("%1 of %2 found, %3 found besides, worst error %4 px")
        .arg(m.found)
        .arg(expected)
        .arg(m.unmatched)
        .arg(m.worst);
}

// A source that notes the largest region read from it.
class WatchedSource : public qm::FullResolutionSource {
public:
    explicit WatchedSource(const QImage &image) : m_image(image) {}
    QSize size() const override { return m_image.size(); }
    // The request is clipped to the picture before its area is measured, so asking beyond an edge
    // counts only the part that exists.
    QImage region(const QRect &rect) const override {
        const QRect r = rect.intersected(m_image.rect());
        // The mutex lets concurrent region calls update m_largest without a data race, even though
        // region is const.
        std::lock_guard lock(m_mutex);
        // Width is widened to qint64 before multiplying, so large regions give their area without
        // int overflow.
        m_largest = std::max(m_largest, qint64(r.width()) * r.height());
        return m_image.copy(r);
    }
    qint64 largest() const { return m_largest; }

private:
    QImage m_image;
    mutable std::mutex m_mutex;
    mutable qint64 m_largest = 0;
};

} // namespace

// Finding all markers like a clicked one: every kind, picture format, overlapping pairs, lines
// through markers, other series, the plot area, and the picture read in bands.
class TestMarkerExtraction : public QObject {
    Q_OBJECT

private slots:
    void findsEveryMarkerOfAKind_data() {
        // Kind goes in as an int, because drawn::Kind is not declared as a metatype here.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("bound");
        const struct {
            Kind kind;
            double size;
            QColor colour;
            const char *format;
            double bound;
        } rows[] = {
            {Kind::Disc, 7, kRed, "png", 0.08},
            {Kind::Disc, 5, kBlue, "png", 0.08},
            {Kind::Disc, 9, Qt::black, "grey", 0.08},
            {Kind::Ring, 7, kBlue, "png", 0.08},
            {Kind::Ring, 9, kRed, "png", 0.08},
            {Kind::Square, 7, kRed, "png", 0.08},
            {Kind::Square, 5, QColor(90, 90, 90), "grey", 0.08},
            {Kind::Triangle, 7, kBlue, "png", 0.08},
            {Kind::Triangle, 9, kRed, "png", 0.08},
            {Kind::Diamond, 7, kRed, "png", 0.08},
            {Kind::Saltire, 7, kBlue, "png", 0.08},
            {Kind::Plus, 9, kRed, "png", 0.08},
            {Kind::PixelSaltire, 7, QColor(148, 0, 211), "palette", 0.01},
            {Kind::PixelPlus, 7, QColor(148, 0, 211), "palette", 0.01},
            {Kind::PixelSaltire, 5, Qt::black, "grey", 0.01},
            {Kind::Disc, 7, kRed, "alpha", 0.08},
            {Kind::Disc, 7, kRed, "jpeg92", 0.15},
            {Kind::Ring, 9, kBlue, "jpeg92", 0.15},
            {Kind::Square, 7, kRed, "jpeg92", 0.15},
            {Kind::Saltire, 9, kRed, "jpeg92", 0.15},
            {Kind::PixelPlus, 7, kBlue, "jpeg92", 0.15},
            {Kind::Disc, 9, kBlue, "jpeg75", 0.25},
            {Kind::Triangle, 9, kRed, "jpeg75", 0.25},
        };
        // Error bounds by row: pixel kinds in palette or grey get 0.01, other lossless rows 0.08,
        // jpeg92 0.15 and jpeg75 0.25.
        for (const auto &r : rows)
            QTest::addRow("%s %g px %s", drawn::nameOf(r.kind), r.size, r.format)
                << int(r.kind) << r.size << r.colour << QString::fromLatin1(r.format) << r.bound;
    }
    void findsEveryMarkerOfAKind() {
        QFETCH(int, kind);
        QFETCH(double, size);
        QFETCH(QColor, colour);
        QFETCH(QString, format);
        QFETCH(double, bound);
        // A palette holds few colours: no grid to blend with there.
        QImage image = chartPaper(QSize(360, 260), format != QLatin1String("palette"));
        // The seed depends on kind and size, so each row gets its own layout, and the layout
        // repeats from run to run.
        QRandomGenerator random(quint32(kind * 31 + int(size)));
        QList<QPair<QPointF, double>> taken;
        // 24 markers of the clicked series; if fewer fit, the match still requires every placed
        // one to be found.
        const QList<QPointF> markers = scatter(image, Kind(kind), size, colour, 24, taken, random);
        // Another series: another colour and shape.
        const QColor other = colour == kBlue ? QColor(0, 140, 60) : kBlue;
        scatter(image, Kind(kind) == Kind::Square ? Kind::Diamond : Kind::Square, size, other, 12,
                taken, random);
        const QImage picture = stored(image, format);
        QVERIFY(!picture.isNull());
        // For palette the decoded picture must equal the drawing, so any error lies with
        // extraction and not with the conversion.
        if (format == QLatin1String("palette"))
            QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), image);

        // The click lands 0.7 right of and 0.4 above the first centre, off its exact middle.
        const std::vector<QPointF> found =
            extract(picture, markers[0] + QPointF(0.7, -0.4), plotBox(image.size()));
        // Reach is 0.45 times the size, so 3.15 pixels for a 7-pixel marker.
        const Matched m = match(markers, found, 0.45 * size);
        QVERIFY2(m.found == markers.size() && m.unmatched == 0 && m.worst <= bound,
                 qPrintable(describe(m, int(markers.size()))));
        // The found centres must come back ordered by rising x.
        QVERIFY(std::is_sorted(found.begin(), found.end(),
                               [](QPointF a, QPointF b) { return a.x() < b.x(); }));
    }

    void countsOverlappingMarkersAsTwo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("overlap"); // of the size
        // Eight kinds by two overlaps give 16 rows.
        for (const Kind kind : {Kind::Disc, Kind::Ring, Kind::Square, Kind::Triangle, Kind::Diamond,
                                Kind::Saltire, Kind::Plus, Kind::PixelSaltire})
            for (const double overlap : {0.25, 0.5})
                QTest::addRow("%s by %g", drawn::nameOf(kind), overlap) << int(kind) << overlap;
    }
    void countsOverlappingMarkersAsTwo() {
        QFETCH(int, kind);
        QFETCH(double, overlap);
        const double size = 7;
        QImage image = chartPaper(QSize(360, 260));
        QRandomGenerator random(quint32(kind * 7 + int(overlap * 100)));
        // Pairs in all directions, and one marker alone to click on.
        QList<QPair<QPointF, double>> taken;
        QList<QPointF> pairs;
        for (int i = 0; i < 12; ++i) {
            // Pair centres form a 4 x 3 grid, 75 apart in x and 70 in y, each moved by less than a
            // pixel.
            const QPointF c(60 + (i % 4) * 75 + random.bounded(1.0),
                            50 + (i / 4) * 70 + random.bounded(1.0));
            // The angle rises by 0.52 radian per pair, so the twelve pairs lean in different
            // directions.
            const double angle = i * 0.52 + 0.1;
            // The two markers sit size·(1 - overlap) apart: 5.25 pixels at 0.25 and 3.5 at 0.5 for
            // size 7.
            const QPointF d = size * (1 - overlap) / 2 * QPointF(std::cos(angle), std::sin(angle));
            pairs << drawn::drawMarker(image, Kind(kind), c - d, size, kRed)
                  << drawn::drawMarker(image, Kind(kind), c + d, size, kRed);
            // A clearance of 2·size around each pair centre keeps the lone marker placed by
            // scatter away from all pairs.
            taken << qMakePair(c, 2 * size);
        }
        const QList<QPointF> alone = scatter(image, Kind(kind), size, kRed, 1, taken, random);
        const std::vector<QPointF> found =
            extract(image, alone[0] + QPointF(0.5, 0.5), plotBox(image.size()));
        // Reach is 2.1 pixels; as each found centre is used only once, a single blob found for a
        // pair can match at most one of its markers.
        const Matched m = match(pairs, found, 0.3 * size);
        // The one unmatched centre expected is the lone clicked marker, which is not among the
        // pairs.
        QVERIFY2(m.found == pairs.size() && m.unmatched == 1,
                 qPrintable(describe(m, int(pairs.size()))));
    }

    // A series dense enough that its markers touch: each is one marker.
    void findsAChainOfTouchingMarkers() {
        const double size = 7;
        QImage image = chartPaper(QSize(360, 260));
        QList<QPointF> chain;
        // Thirty discs 5.95 pixels apart in x and 1.7 in y, about 6.19 between centres, which is
        // less than the size of 7.
        for (int i = 0; i < 30; ++i)
            chain << drawn::drawMarker(
                image, Kind::Disc, QPointF(50.3 + i * 0.85 * size, 80.6 + 1.7 * i), size, kBlue);
        QList<QPair<QPointF, double>> taken;
        // Each chain disc reserves its size as clearance, so the lone sample lands away from the
        // chain.
        for (const QPointF c : chain)
            taken << qMakePair(c, size);
        QRandomGenerator random(3);
        const QList<QPointF> alone = scatter(image, Kind::Disc, size, kBlue, 1, taken, random);
        const std::vector<QPointF> found =
            extract(image, alone[0] + QPointF(0.3, -0.2), plotBox(image.size()));
        const Matched m = match(chain, found, 0.3 * size);
        QVERIFY2(m.found == chain.size() && m.unmatched == 1,
                 qPrintable(describe(m, int(chain.size()))));
    }

    // offset moves the vertical line offset.x from each marker centre and the horizontal line
    // offset.y from it; onTop draws the lines after the markers instead of before.
    void linesThroughAMarkerDoNotPullIt_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("lineColour");
        QTest::addColumn<double>("width");
        QTest::addColumn<QPointF>("offset"); // of the vertical and the horizontal line
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<double>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("bound");
        const QColor grid(200, 200, 200);
        QTest::newRow("grid lines through the centre")
            << int(Kind::Disc) << grid << 1.0 << QPointF(0.2, -0.3) << false << 7.0 << kRed << 0.1;
        QTest::newRow("grid lines off the centre")
            << int(Kind::Disc) << grid << 1.0 << QPointF(2.1, 1.6) << false << 7.0 << kRed << 0.1;
        QTest::newRow("grid lines drawn over the markers")
            << int(Kind::Disc) << grid << 1.0 << QPointF(0.4, -0.6) << true << 7.0 << kRed << 0.1;
        QTest::newRow("black axis touching") << int(Kind::Disc) << QColor(Qt::black) << 2.0
                                             << QPointF(4.6, -4.6) << false << 7.0 << kRed << 0.1;
        // What a line of the marker's own colour covers is lost; the centre comes from the
        // rest of the marker.
        QTest::newRow("lines of the marker's colour through it")
            << int(Kind::Square) << kRed << 1.5 << QPointF(1.3, -0.8) << false << 7.0 << kRed
            << 0.15;
        QTest::newRow("grid lines through an open circle")
            << int(Kind::Ring) << grid << 1.0 << QPointF(2.8, 0.4) << false << 7.0 << kRed << 0.1;
        QTest::newRow("black axis through a cross")
            << int(Kind::Saltire) << QColor(Qt::black) << 1.0 << QPointF(1.5, 1.9) << false << 7.0
            << kRed << 0.1;
        // The line covers the ring's sides where it crosses them, and next to nothing else.
        QTest::newRow("grid line through a small open circle")
            << int(Kind::Ring) << QColor(215, 215, 215) << 1.0 << QPointF(2.2, -0.54) << false
            << 5.0 << QColor(Qt::black) << 0.05;
    }
    void linesThroughAMarkerDoNotPullIt() {
        QFETCH(int, kind);
        QFETCH(QColor, lineColour);
        QFETCH(double, width);
        QFETCH(QPointF, offset);
        QFETCH(bool, onTop);
        QFETCH(double, size);
        QFETCH(QColor, colour);
        QFETCH(double, bound);
        // No grid here, so the only lines near the markers are the ones this test draws.
        QImage image = chartPaper(QSize(360, 260), false);
        QList<QPointF> places;
        QRandomGenerator random(static_cast<quint32>(kind));
        // Eight places along a diagonal, 36 apart in x and 22 in y, each moved by less than a
        // pixel.
        for (int i = 0; i < 8; ++i)
            places << QPointF(60 + i * 36 + random.bounded(1.0), 40 + i * 22 + random.bounded(1.0));
        auto drawLines = [&] {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            for (const QPointF c : places) {
                // Each pair of lines spans x 30 to 350 and y 10 to 230, their width centred on the
                // offset position.
                p.fillRect(QRectF(30, c.y() + offset.y() - width / 2, 320, width), lineColour);
                p.fillRect(QRectF(c.x() + offset.x() - width / 2, 10, width, 220), lineColour);
            }
        };
        // Drawing before the markers leaves the markers over the lines; onTop draws the lines over
        // the markers instead.
        if (!onTop)
            drawLines();
        QList<QPointF> markers;
        for (const QPointF c : places)
            markers << drawn::drawMarker(image, Kind(kind), c, size, colour);
        if (onTop)
            drawLines();
        // The sample stands apart from the lines.
        const QPointF lone =
            drawn::drawMarker(image, Kind(kind), QPointF(45.3, 215.6), size, colour);
        const std::vector<QPointF> found =
            extract(image, lone + QPointF(0.4, 0.4), plotBox(image.size()));
        const Matched m = match(markers, found, 0.45 * size);
        // unmatched must be 1: the lone sample itself is found but is not among the eight markers.
        QVERIFY2(m.found == markers.size() && m.worst <= bound && m.unmatched == 1,
                 qPrintable(describe(m, int(markers.size()))));
    }

    void keepsToTheSampleAndTheBox() {
        const double size = 7;
        QImage image = chartPaper(QSize(360, 260));
        QRandomGenerator random(5);
        QList<QPair<QPointF, double>> taken;
        const QList<QPointF> red = scatter(image, Kind::Disc, size, kRed, 15, taken, random);
        scatter(image, Kind::Disc, size, kBlue, 10, taken, random);   // other colour
        scatter(image, Kind::Disc, 2 * size, kRed, 6, taken, random); // twice as large
        scatter(image, Kind::Ring, size, kRed, 6, taken, random);     // a fraction of the ink
        // The click sits 0.6 left of and 0.3 below the first red disc's centre.
        const QPointF click = red[0] + QPointF(-0.6, 0.3);
        std::vector<QPointF> found = extract(image, click, plotBox(image.size()));
        Matched m = match(red, found, 0.45 * size);
        // The lone sample is red[0] here, so unmatched must be 0, and every decoy series must be
        // left out.
        QVERIFY2(m.found == red.size() && m.unmatched == 0,
                 qPrintable(describe(m, int(red.size()))));

        // A box around the left half: the markers in it only.
        const QRect left(31, 10, 150, 219);
        // The truth for the box run is the red centres inside left, which spans x 31 to 180 over
        // the whole plot height.
        QList<QPointF> inside;
        for (const QPointF c : red)
            if (QRectF(left).contains(c))
                inside << c;
        // The click stays at red[0] even if it lies outside left: sampleMarker gets no box, so the
        // box limits only the search.
        found = extract(image, click, left);
        m = match(inside, found, 0.45 * size);
        QVERIFY2(m.found == inside.size() && m.unmatched == 0,
                 qPrintable(describe(m, int(inside.size()))));
    }

    void samplesTheMarkersOwnColour_data() {
        QTest::addColumn<QPointF>("click");
        QTest::addColumn<bool>("marker");
        // A 9-pixel disc at (100.37, 80.61); rows click its centre, its rim 4.1 to the right, a
        // spot 6 left and 5 below it, empty paper, and the bottom axis at y 230.5, and only the
        // last two should give no sample.
        const QPointF centre(100.37, 80.61);
        QTest::newRow("on its centre") << centre << true;
        QTest::newRow("on its anti-aliased rim") << centre + QPointF(4.1, 0.2) << true;
        QTest::newRow("beside it") << centre + QPointF(-6, 5) << true;
        QTest::newRow("on blank paper") << QPointF(250.5, 60.5) << false;
        QTest::newRow("on the axis alone") << QPointF(200.5, 230.5) << false;
    }
    void samplesTheMarkersOwnColour() {
        QFETCH(QPointF, click);
        QFETCH(bool, marker);
        QImage image = chartPaper(QSize(360, 260));
        const QPointF centre =
            drawn::drawMarker(image, Kind::Disc, QPointF(100.37, 80.61), 9, QColor(30, 150, 90));
        const qm::ImageSource source(image);
        const std::optional<qm::MarkerSample> sample = qm::sampleMarker(source, click);
        QCOMPARE(sample.has_value(), marker);
        if (!marker)
            return;
        // However the click falls on or near the disc, the sample's centre must be within 0.05
        // pixel of the drawn centre.
        QVERIFY(std::hypot(sample->centre.x() - centre.x(), sample->centre.y() - centre.y()) <
                0.05);
        // Each channel must be within 2 of the drawn (30, 150, 90), so blending at the rim must
        // not shift the sampled colour.
        QVERIFY2(qAbs(qRed(sample->colour) - 30) <= 2 && qAbs(qGreen(sample->colour) - 150) <= 2 &&
                     qAbs(qBlue(sample->colour) - 90) <= 2,
                 qPrintable(QColor(sample->colour).name()));
        // The background must be exactly white, the paper colour.
        QCOMPARE(sample->background, qRgb(255, 255, 255));
        // The extent is allowed 8 to 10 pixels for the 9-pixel disc.
        QVERIFY(sample->extent.width() >= 8 && sample->extent.width() <= 10);
    }

    // A large picture is read in bands, none of them near the whole picture, and the markers
    // across band edges are each found once.
    void readsThePictureInBands() {
        const double size = 7;
        // A 2000 x 6000 chart of 12 million pixels with no grid, holding up to 800 discs.
        QImage image = chartPaper(QSize(2000, 6000), false);
        QRandomGenerator random(11);
        QList<QPair<QPointF, double>> taken;
        const QList<QPointF> markers = scatter(image, Kind::Disc, size, kRed, 800, taken, random);
        // The sample is also read through this WatchedSource, so its reads count toward largest.
        const WatchedSource source(image);
        const std::optional<qm::MarkerSample> sample = qm::sampleMarker(source, markers[0]);
        QVERIFY(sample);
        const std::vector<QPointF> found = qm::findMarkers(source, *sample, plotBox(image.size()));
        const Matched m = match(markers, found, 0.45 * size);
        QVERIFY2(m.found == markers.size() && m.unmatched == 0 && m.worst <= 0.08,
                 qPrintable(describe(m, int(markers.size()))));
        // Three times the largest region must stay under the picture's pixel count, so no single
        // read reaches a third of the picture.
        QVERIFY2(source.largest() * 3 < qint64(image.width()) * image.height(),
                 qPrintable(QString::number(source.largest())));
    }
};

QTEST_MAIN(TestMarkerExtraction)
#include "tst_marker_extraction.moc"
