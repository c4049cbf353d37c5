// Curve tracing on drawn charts with exactly known centre lines: the distance of the points
// from the true line (median and worst, away from crossings), the share of the line covered,
// whether the points keep the line's order, and the time of one trace. Then one sine across a
// 12000 × 9000 PNG read through its full-resolution tiles, with the memory the trace takes.
// Usage: qm_curve_accuracy [--quick] [--large FOLDER]
#include "curve_charts.h"

#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "picture/image_source.h"
#include "picture/picture_loader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Resident memory of this process in KiB: now (VmRSS) or at its peak (VmHWM).
long memoryKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// Starts the peak anew (Linux: 5 into clear_refs), so the next peak is the trace's own.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Outcome {
    charts::Measure measure;
    double ms = 0;
    bool found = false;
};

Outcome run(const charts::CurveChart &chart, const qm::FullResolutionSource &source) {
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    auto curve = qm::CurveTracer::trace(source, chart.click, qm::CurveSettings());
    o.ms = clock.nsecsElapsed() / 1e6;
    if (!curve)
        return o;
    o.found = true;
    qm::CurveSampling::orientAlongX(*curve, chart.mapping);
    std::vector<QPointF> points;
    for (const qm::CurvePoint &p : qm::CurveSampling::every(*curve, chart.mapping, 1.0))
        points.push_back(p.picture);
    o.measure = charts::measure(chart, points, 1.0);
    return o;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const int large = int(args.indexOf(QStringLiteral("--large")));

    std::printf("%-24s %5s %6s %-5s %9s %9s %9s %6s %9s  %s\n", "Curve", "width", "size", "file",
                "median", "worst", "coverage", "order", "trace ms", "verdict");
    int missed = 0;
    using charts::Kind;
    for (QSize size : {QSize(1000, 700), QSize(4000, 3000)}) {
        if (quick && size.width() > 1000)
            break;
        for (Kind kind : {Kind::Sine, Kind::LogExponential, Kind::Dashed, Kind::CrossingOther,
                          Kind::CrossingSame, Kind::Loop})
            for (double width : {1.0, 2.0, 3.0}) {
                const charts::CurveChart chart = charts::drawCurveChart(kind, width, size);
                for (bool jpeg : {false, true}) {
                    const qm::ImageSource source(jpeg ? charts::throughJpeg(chart.image, 92)
                                                      : chart.image);
                    const Outcome o = run(chart, source);
                    const charts::Measure &m = o.measure;
                    const double medianBound = jpeg ? 0.05 : 0.02, worstBound = jpeg ? 0.3 : 0.15;
                    const double timeBound = size.width() > 1000 ? 300 : 1e9;
                    const bool met = o.found && m.median <= medianBound && m.worst <= worstBound &&
                                     m.coverage >= 0.99 && m.backwards == 0 && o.ms <= timeBound;
                    missed += met ? 0 : 1;
                    std::printf("%-24s %5.0f %6s %-5s %9.4f %9.4f %8.2f%% %6s %9.1f  %s\n",
                                charts::kindName(kind), width,
                                size.width() > 1000 ? "4000" : "1000", jpeg ? "JPEG" : "PNG",
                                m.median, m.worst, 100 * m.coverage,
                                m.backwards == 0 ? "kept" : "LOST", o.ms, met ? "met" : "MISSED");
                }
            }
    }
    std::printf("Bounds: median ≤ 0.02 px, worst ≤ 0.15 px on PNG (JPEG q92: 0.05 / 0.3), "
                "coverage ≥ 99 %%, path order kept; a trace across 4000 × 3000 ≤ 300 ms.\n");

    if (large >= 0 && large + 1 < args.size()) {
        // The chart is drawn and saved once; the trace reads the file as the window loads it.
        const QString path = QDir(args[large + 1]).filePath(QStringLiteral("sine-12000x9000.png"));
        const QSize size(12000, 9000);
        charts::CurveChart chart = charts::drawCurveChart(Kind::Sine, 3, size);
        if (!QFile::exists(path) && !chart.image.save(path, "PNG", 90)) {
            std::printf("Cannot write %s\n", qPrintable(path));
            return 1;
        }
        chart.image = QImage();
        const std::optional<qm::LoadedPicture> picture =
            qm::loadPictureFile(path, QSize(1920, 1080));
        if (!picture || !picture->full) {
            std::printf("%s was not read into tiles\n", qPrintable(path));
            return 1;
        }
        const long before = memoryKiB("VmRSS:");
        resetPeak();
        const Outcome o = run(chart, *picture->full);
        const long peak = memoryKiB("VmHWM:");
        const double mib = (peak - before) / 1024.0;
        const bool met = o.found && o.ms <= 2000 && mib <= 100 && o.measure.coverage >= 0.99;
        missed += met ? 0 : 1;
        std::printf("Sine, 3 px, across a 12000 × 9000 PNG read by tiles: %.0f ms, %.1f MiB above "
                    "the loaded picture, median %.4f px, worst %.4f px, coverage %.2f %% "
                    "(≤ 2000 ms, ≤ 100 MiB): %s\n",
                    o.ms, mib, o.measure.median, o.measure.worst, 100 * o.measure.coverage,
                    met ? "met" : "MISSED");
    }
    return missed == 0 ? 0 : 1;
}
