// Readings on turned charts, end to end in the started main window: the accuracy benchmark's
// chart turned by 0.4, 1 and 3 degrees (PNG, and JPEG at quality 75 with blur and noise),
// levelled by "Level automatically" or by two clicks through the loupe on the X axis ends, then
// read as on an unturned chart: the axes by two clicks through the loupe, every marker through
// the loupe at 8x (aimed at the marker as the levelled picture shows it) and with snapping. The
// errors are set against those on the same charts unturned. The charts are drawn exactly (each
// pixel's covered area), so the rasterizer's rounding, which differs at every turn, does not
// enter the comparison. A row is the mean over several charts, each with its own markers and,
// as JPEG, its own noise: how one marker falls on JPEG's pixel blocks decides much of its error.
//
//   qm_levelled_accuracy [WIDTH] [MARKERS] [CHARTS]   charts WIDTH pixels wide (default 3000),
//                                                     MARKERS data markers (default 100), each
//                                                     row over CHARTS charts (default 4)

#include "accuracy_chart.h"
#include "chart_window.h"
#include "levelling/level_turn.h"
#include "levelling/levelled_picture.h"
#include "picture/picture_document.h"
#include "picture/picture_loader.h"
#include "turned_chart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::Method;

enum class Levelling { None, Automatic, Clicks };

// Chart `scan` of a row: its own markers and, as JPEG, its own noise.
bench::Chart saveChart(const QString &folder, QSize size, int markers, double degrees, bool jpeg,
                       int scan) {
    const quint32 seed = quint32(7 + scan);
    const bench::DrawnChart drawn =
        bench::drawAccuracyChart(size, markers, degrees, bench::Drawing::Exact, quint32(scan));
    bench::Chart chart{QDir(folder).filePath(QStringLiteral("turned-%1-%2-%3.%4")
                                                 .arg(degrees)
                                                 .arg(size.width())
                                                 .arg(seed)
                                                 .arg(QLatin1String(jpeg ? "jpg" : "png"))),
                       size, drawn.centres};
    bool saved = false;
    if (jpeg) {
        QFile file(chart.path);
        saved = file.open(QIODevice::WriteOnly) &&
                file.write(turned_chart::scannedJpeg(drawn.image, 0.7, 3.0, 75, seed)) > 0;
    } else {
        saved = drawn.image.save(chart.path, "PNG");
    }
    if (!saved)
        std::fprintf(stderr, "could not write %s\n", qPrintable(chart.path));
    return chart;
}

// Where a user sees a marker's centre through the loupe: the middle of its ink in the pixels the
// window shows (`source`, levelled as the window levels it), within `reach` of the true centre.
// Ink is darkness against the paper around the marker, as the eye sees it: luminance, which JPEG
// keeps at full resolution where it halves the colour, with no threshold, so a marker drawn a
// little softer keeps its middle.
QPointF seenCentre(const qm::FullResolutionSource &source, QPointF truth, double reach = 6) {
    const QRect area =
        QRect(QPoint(int(std::floor(truth.x() - reach)), int(std::floor(truth.y() - reach))),
              QPoint(int(std::ceil(truth.x() + reach)), int(std::ceil(truth.y() + reach))))
            .intersected(QRect(QPoint(0, 0), source.size()));
    const QImage pixels = source.region(area).convertToFormat(QImage::Format_RGB32);
    const auto luminance = [](QRgb p) {
        return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
    };
    // The paper: the median of the disc's outermost pixels.
    std::vector<double> ring;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const double d =
                std::hypot(area.left() + x + 0.5 - truth.x(), area.top() + y + 0.5 - truth.y());
            if (d <= reach && d > reach - 1.5)
                ring.push_back(luminance(pixels.pixel(x, y)));
        }
    if (ring.empty())
        return truth;
    std::nth_element(ring.begin(), ring.begin() + long(ring.size() / 2), ring.end());
    const double paper = ring[ring.size() / 2];
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QPointF at(area.left() + x + 0.5, area.top() + y + 0.5);
            if (std::hypot(at.x() - truth.x(), at.y() - truth.y()) > reach)
                continue;
            const double ink = paper - luminance(pixels.pixel(x, y));
            sum += ink;
            sx += ink * at.x();
            sy += ink * at.y();
        }
    return sum > 0 ? QPointF(sx / sum, sy / sum) : truth;
}

// The picture as the window shows it, levelled by the window's angle: loaded for the window's
// screen by the program's loader and levelled by the program's own function.
std::shared_ptr<const qm::FullResolutionSource> shownSource(const bench::ChartWindow &window,
                                                            const QString &path) {
    const QScreen *screen = window.form()->screen();
    const QSize area =
        screen ? screen->availableSize() * screen->devicePixelRatio() : QSize(1920, 1080);
    const std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(path, area);
    if (!loaded)
        return {};
    return qm::PictureDocument(qm::levelPicture(*loaded, window.form()->levelAngle(), area))
        .source();
}

struct Run {
    bool measured = false;
    double remaining = NAN; // level angle found minus the chart's turn
    bench::Result result;
};

// The figures of a row over the charts measured: the means of the loupe's and snapping's medians
// and worsts and of the axis ends' worst, and the largest remaining turn.
struct Row {
    int runs = 0;
    double loupeMedian = 0, loupeWorst = 0, snapMedian = 0, snapWorst = 0;
    double loupeEnds = 0, snapEnds = 0, largestRemaining = 0;
    void add(const Run &run) {
        const auto &p = run.result.points;
        const auto mean = [this](double &sum, double v) { sum = (sum * runs + v) / (runs + 1); };
        mean(loupeMedian, p[1].median());
        mean(loupeWorst, p[1].worst());
        mean(snapMedian, p[2].median());
        mean(snapWorst, p[2].worst());
        mean(loupeEnds, run.result.axisEnds[1]);
        mean(snapEnds, run.result.axisEnds[2]);
        if (std::isfinite(run.remaining) && std::fabs(run.remaining) > std::fabs(largestRemaining))
            largestRemaining = run.remaining;
        ++runs;
    }
};

Run measure(const bench::Chart &chart, double degrees, Levelling levelling, QLineF xAxis) {
    Run run;
    bench::ChartWindow window(chart);
    if (!window.ready()) {
        std::fprintf(stderr, "the main window did not show %s\n", qPrintable(chart.path));
        return run;
    }
    if (levelling == Levelling::Automatic) {
        run.remaining = window.levelAutomatically() - degrees;
    } else if (levelling == Levelling::Clicks) {
        // 3 % inside the X axis' ends, a pixel or so off the line, where the turned picture
        // shows them.
        const qm::LevelTurn turn(chart.size, degrees);
        const QPointF a = turn.toOriginal(xAxis.pointAt(0.03) + QPointF(0, 1.3));
        const QPointF b = turn.toOriginal(xAxis.pointAt(0.97) + QPointF(0, -0.9));
        run.remaining = window.levelByLoupeClicks(a, b) - degrees;
    } else {
        run.remaining = window.form()->levelAngle();
    }
    // Through the loupe the user aims at the marker's centre as the levelled picture shows it.
    const std::shared_ptr<const qm::FullResolutionSource> shown = shownSource(window, chart.path);
    if (!shown) {
        std::fprintf(stderr, "could not load %s\n", qPrintable(chart.path));
        return run;
    }
    window.setAim([shown](QPointF truth) { return seenCentre(*shown, truth); });
    for (const Method method : {Method::Loupe, Method::Snap})
        window.run(method, run.result);
    run.measured = true;
    return run;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(1024);
    const QStringList args = QApplication::arguments();
    const int width = args.size() > 1 && args.at(1).toInt() >= 800 ? args.at(1).toInt() : 3000;
    const int markers = args.size() > 2 && args.at(2).toInt() > 0 ? args.at(2).toInt() : 100;
    const int charts = args.size() > 3 && args.at(3).toInt() > 0 ? args.at(3).toInt() : 4;
    const QSize size(width, width * 3 / 4);
    QTemporaryDir folder;
    const QLineF trueAxis = bench::drawAccuracyChart(size, 0).xAxis;

    std::printf("Readings on %dx%d charts with %d markers, picture pixels from the true centre; "
                "ratio to the same charts unturned (target <= 1.25); means over %d charts\n",
                size.width(), size.height(), markers, charts);
    std::printf("%-5s %-5s %-10s %10s  %-26s %-26s %-14s %s\n", "turn", "file", "levelled",
                "left deg", "loupe 8x median / worst", "snapping median / worst", "axis ends", "");
    int missed = 0;
    for (const bool jpeg : {false, true}) {
        const char *format = jpeg ? "JPEG" : "PNG";
        Row base;
        for (int scan = 0; scan < charts; ++scan) {
            const bench::Chart flat = saveChart(folder.path(), size, markers, 0, jpeg, scan);
            const Run run = measure(flat, 0, Levelling::None, trueAxis);
            if (!run.measured)
                return 1;
            base.add(run);
        }
        std::printf("%-5s %-5s %-10s %10s  %7.3f / %-16.3f %7.3f / %-16.3f %.3f / %.3f\n", "0",
                    format, "-", "-", base.loupeMedian, base.loupeWorst, base.snapMedian,
                    base.snapWorst, base.loupeEnds, base.snapEnds);
        std::fflush(stdout);
        for (const double degrees : {0.4, 1.0, 3.0}) {
            Row rows[2];
            for (int scan = 0; scan < charts; ++scan) {
                const bench::Chart chart =
                    saveChart(folder.path(), size, markers, degrees, jpeg, scan);
                for (const Levelling levelling : {Levelling::Automatic, Levelling::Clicks}) {
                    const Run run = measure(chart, degrees, levelling, trueAxis);
                    if (!run.measured)
                        return 1;
                    rows[levelling == Levelling::Automatic ? 0 : 1].add(run);
                }
                QFile::remove(chart.path);
            }
            for (const Levelling levelling : {Levelling::Automatic, Levelling::Clicks}) {
                const Row &r = rows[levelling == Levelling::Automatic ? 0 : 1];
                auto ratio = [](double v, double of) { return of > 0 ? v / of : INFINITY; };
                const double worstRatio = std::max(
                    {ratio(r.loupeMedian, base.loupeMedian), ratio(r.loupeWorst, base.loupeWorst),
                     ratio(r.snapMedian, base.snapMedian), ratio(r.snapWorst, base.snapWorst)});
                const bool ok = worstRatio <= 1.25;
                missed += ok ? 0 : 1;
                std::printf(
                    "%-5.1f %-5s %-10s %+10.5f  %7.3f / %-7.3f (%.2f/%.2f) %7.3f / %-7.3f "
                    "(%.2f/%.2f) %.3f / %.3f  %s\n",
                    degrees, format, levelling == Levelling::Automatic ? "automatic" : "two clicks",
                    r.largestRemaining, r.loupeMedian, r.loupeWorst,
                    ratio(r.loupeMedian, base.loupeMedian), ratio(r.loupeWorst, base.loupeWorst),
                    r.snapMedian, r.snapWorst, ratio(r.snapMedian, base.snapMedian),
                    ratio(r.snapWorst, base.snapWorst), r.loupeEnds, r.snapEnds,
                    ok ? "met" : "MISSED");
                std::fflush(stdout);
            }
        }
    }
    std::printf("JPEG: blur sigma 0.7 px, noise sigma 3, quality 75. Left: the largest remaining "
                "turn. Axis ends: the worst of the four axis positions the two clicks laid, loupe "
                "/ snapping.\n");
    return missed == 0 ? 0 : 1;
}
