// Accuracy and time of finding every marker of a series, on charts drawn here with exactly known
// marker centres: each marker kind 5 to 9 pixels across, as PNG and as JPEG of quality 92, at
// 1000 x 700 and 4000 x 3000, with a grid, axes, tick labels, overlapping pairs, a series of
// another colour and one of the same colour in another size. One marker is clicked as the
// sample; every found centre is matched to the true centres.
//   qm_extraction_accuracy               the table, then the 12000 x 9000 run in a fresh process
//   qm_extraction_accuracy big FOLDER    the 12000 x 9000 run alone, its time and memory
//   qm_extraction_accuracy fresh [KIND]  4000 x 3000 charts in a fresh process: the first run
//                                        and the repeated ones apart
#include "drawn_markers.h"
#include "extraction/marker_extraction.h"
#include "picture/image_source.h"
#include "picture/picture_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

using drawn::drawMarker;
using drawn::Kind;
using drawn::nameOf;

struct Chart {
    QImage image;
    QRect box;                            // the plot area
    QList<QPointF> isolated;              // the series' markers apart from all others
    QList<QPair<QPointF, QPointF>> pairs; // the series' markers overlapping in pairs
    QList<QPointF> others;                // markers of other series
};

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A chart with one series of `kind`, `size` across, in `colour`: isolated markers, pairs
// overlapping by a quarter to half their size, among a series of another colour and kind and a
// few markers of the same colour twice as large.
Chart drawChart(QSize size, Kind kind, double markerSize, QColor colour, quint32 seed) {
    Chart chart;
    chart.image = QImage(size, QImage::Format_RGB32);
    chart.image.fill(Qt::white);
    QRandomGenerator random(seed);
    const double s = size.width() / 1000.0;
    chart.box =
        QRect(int(80 * s), int(30 * s), size.width() - int(110 * s), size.height() - int(90 * s));
    {
        QPainter p(&chart.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(215, 215, 215), 1.0));
        for (double x = chart.box.left() + 0.3; x < chart.box.right(); x += 47.7 * s)
            p.drawLine(QPointF(x, chart.box.top()), QPointF(x, chart.box.bottom()));
        for (double y = chart.box.bottom() - 0.4; y > chart.box.top(); y -= 41.3 * s)
            p.drawLine(QPointF(chart.box.left(), y), QPointF(chart.box.right(), y));
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(chart.box.left(), chart.box.bottom() + 0.5),
                   QPointF(chart.box.right(), chart.box.bottom() + 0.5));
        p.drawLine(QPointF(chart.box.left() - 0.5, chart.box.top()),
                   QPointF(chart.box.left() - 0.5, chart.box.bottom()));
        QFont font = p.font();
        font.setPixelSize(12);
        p.setFont(font);
        for (int i = 0; i <= 10; ++i) {
            const double x = chart.box.left() + i * chart.box.width() / 10.0;
            p.drawText(QPointF(x - 8, chart.box.bottom() + 20), QString::number(i * 0.5));
            const double y = chart.box.bottom() - i * chart.box.height() / 10.0;
            p.drawText(QPointF(chart.box.left() - 40, y + 4), QString::number(i * 80));
        }
    }
    const QList<QColor> otherColours{QColor(0, 110, 190), QColor(230, 120, 0), QColor(0, 140, 60)};
    const QColor other =
        otherColours[int(seed % 3)] == colour ? QColor(120, 60, 160) : otherColours[int(seed % 3)];
    const Kind otherKind = kind == Kind::Square ? Kind::Diamond : Kind::Square;
    const Kind bigKind = kind == Kind::Disc ? Kind::Ring : Kind::Disc;

    // Places apart from every marker placed so far.
    QList<QPair<QPointF, double>> taken;
    const QRectF inner = QRectF(chart.box).adjusted(12, 12, -12, -12);
    auto place = [&](double clearance) -> std::optional<QPointF> {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const QPointF c(inner.left() + random.bounded(inner.width()),
                            inner.top() + random.bounded(inner.height()));
            const bool free = std::all_of(taken.begin(), taken.end(), [&](const auto &t) {
                return distance(t.first, c) >= t.second + clearance;
            });
            if (free)
                return c;
        }
        return std::nullopt;
    };
    const double area = double(size.width()) * size.height() / (1000.0 * 700.0);
    const int isolated = int(120 * area), pairs = int(20 * area), others = int(60 * area);
    for (int i = 0; i < pairs; ++i) {
        const std::optional<QPointF> c = place(2.5 * markerSize);
        if (!c)
            break;
        const double overlap = 0.25 + random.bounded(0.25);
        const double angle = random.bounded(2 * M_PI);
        const QPointF d = markerSize * (1 - overlap) * QPointF(std::cos(angle), std::sin(angle));
        const QPointF a = drawMarker(chart.image, kind, *c - d / 2, markerSize, colour);
        const QPointF b = drawMarker(chart.image, kind, *c + d / 2, markerSize, colour);
        chart.pairs << qMakePair(a, b);
        taken << qMakePair(*c, 1.5 * markerSize);
    }
    for (int i = 0; i < isolated; ++i) {
        const std::optional<QPointF> c = place(2.2 * markerSize);
        if (!c)
            break;
        chart.isolated << drawMarker(chart.image, kind, *c, markerSize, colour);
        taken << qMakePair(*c, markerSize);
    }
    for (int i = 0; i < others; ++i) {
        const std::optional<QPointF> c = place(2.0 * markerSize);
        if (!c)
            break;
        const bool big = i % 6 == 0;
        chart.others << drawMarker(chart.image, big ? bigKind : otherKind, *c,
                                   big ? 2 * markerSize : markerSize, big ? colour : other);
        taken << qMakePair(*c, big ? 2 * markerSize : markerSize);
    }
    return chart;
}

QImage encoded(const QImage &image, const char *format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return QImage::fromData(bytes, format).convertToFormat(QImage::Format_RGB32);
}

struct Score {
    int isolated = 0, isolatedFound = 0, pairs = 0, pairsFound = 0, falseHits = 0, found = 0;
    QList<double> errors; // of the isolated markers found
    qint64 ms = 0;
};

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
double worst(const QList<double> &v) {
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

Score run(const Chart &chart, const QImage &picture, double markerSize) {
    Score score;
    const qm::ImageSource source(picture);
    // The sample: an isolated marker, clicked a little off its centre.
    const QPointF click = chart.isolated.value(0) + QPointF(0.7, -0.4);
    QElapsedTimer timer;
    timer.start();
    const std::optional<qm::MarkerSample> sample = qm::sampleMarker(source, click);
    std::vector<QPointF> found;
    if (sample)
        found = qm::findMarkers(source, *sample, chart.box);
    score.ms = timer.elapsed();
    score.found = int(found.size());
    // Found centres by x, so each true centre looks only at those near it.
    std::sort(found.begin(), found.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    std::vector<char> used(found.size(), 0);
    auto take = [&](QPointF truth) -> std::optional<double> {
        const double reach = 0.45 * markerSize;
        int best = -1;
        auto it = std::lower_bound(found.begin(), found.end(), truth.x() - reach,
                                   [](QPointF f, double x) { return f.x() < x; });
        for (; it != found.end() && it->x() <= truth.x() + reach; ++it) {
            const size_t i = size_t(it - found.begin());
            if (!used[i] && distance(found[i], truth) < reach &&
                (best < 0 || distance(found[i], truth) < distance(found[size_t(best)], truth)))
                best = int(i);
        }
        if (best < 0)
            return std::nullopt;
        used[size_t(best)] = 1;
        return distance(found[size_t(best)], truth);
    };
    for (const QPointF c : chart.isolated) {
        ++score.isolated;
        if (const std::optional<double> e = take(c)) {
            ++score.isolatedFound;
            score.errors << *e;
        }
    }
    for (const auto &pair : chart.pairs) {
        ++score.pairs;
        const bool first = take(pair.first).has_value();
        const bool second = take(pair.second).has_value();
        score.pairsFound += first && second ? 1 : 0;
    }
    score.falseHits = int(std::count(used.begin(), used.end(), 0));
    return score;
}

qint64 statusKiB(const char *field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// A 12000 x 9000 chart of filled circles as a PNG loaded as the program loads it (shown
// reduced, its own pixels kept as tiles): the time and the memory above the loaded picture.
int runBig(const QString &folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("big.png"));
    Chart chart = drawChart(QSize(12000, 9000), Kind::Disc, 7, QColor(200, 0, 0), 7);
    if (!chart.image.save(path, "PNG", 0))
        return 1;
    const QPointF click = chart.isolated.value(0) + QPointF(0.7, -0.4);
    const QRect box = chart.box;
    const int isolated = int(chart.isolated.size()), pairs = int(chart.pairs.size());
    chart = Chart();
    std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(path, QSize(1920, 1080));
    if (!loaded || !loaded->full)
        return 1;
    // The peak is counted from here on: the picture is loaded.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const qint64 before = statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const std::optional<qm::MarkerSample> sample = qm::sampleMarker(*loaded->full, click);
    const std::vector<QPointF> found =
        sample ? qm::findMarkers(*loaded->full, *sample, box) : std::vector<QPointF>();
    const qint64 ms = timer.elapsed();
    const qint64 peak = statusKiB("VmHWM:");
    std::printf("12000 x 9000 PNG through its tiles: %zu found of %d isolated + %d pairs, "
                "%lld ms, %.1f MiB above the loaded picture\n",
                found.size(), isolated, 2 * pairs, static_cast<long long>(ms),
                double(peak - before) / 1024);
    return 0;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A 4000 x 3000 chart of each marker kind 7 px across, as PNG, in this process: the first run
// pays whatever a process pays once, the repeated ones show what is left. Minor page faults
// tell memory newly taken from the system. `only` (a kind's name) takes that kind alone.
int runFresh(const QString &only) {
    for (const Kind kind : {Kind::Disc, Kind::Ring, Kind::PixelPlus}) {
        if (!only.isEmpty() && only != QLatin1String(nameOf(kind)))
            continue;
        const Chart chart = drawChart(QSize(4000, 3000), kind, 7, QColor(200, 0, 0), 11);
        const QImage picture = encoded(chart.image, "PNG", 0);
        std::printf("4000 x 3000 PNG, %s:", nameOf(kind));
        for (int i = 0; i < 4; ++i) {
            const long faults = minorFaults();
            const Score s = run(chart, picture, 7);
            std::printf(" %lld ms (%ld faults)", static_cast<long long>(s.ms),
                        minorFaults() - faults);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("big"))
        return runBig(args.value(2));
    if (args.value(1) == QLatin1String("fresh"))
        return runFresh(args.value(2));

    const QList<Kind> kinds{Kind::Disc,     Kind::Ring,         Kind::Square,
                            Kind::Triangle, Kind::Diamond,      Kind::Saltire,
                            Kind::Plus,     Kind::PixelSaltire, Kind::PixelPlus};
    const QList<QColor> colours{QColor(200, 0, 0), QColor(0, 0, 0), QColor(20, 60, 200)};
    std::printf("%-13s %-9s %4s %-6s %9s %9s %5s %7s %7s %7s\n", "kind", "chart", "size", "format",
                "isolated", "pairs", "false", "median", "worst", "ms");
    struct Total {
        QList<double> errors;
        int isolated = 0, isolatedFound = 0, pairs = 0, pairsFound = 0, falseHits = 0, found = 0;
        qint64 worstMs = 0;
    };
    std::map<QString, Total> totals;
    quint32 seed = 1;
    const bool small = args.contains(QLatin1String("--small"));
    for (const QSize size : {QSize(1000, 700), QSize(4000, 3000)})
        if (!small || size.width() == 1000)
            for (const Kind kind : kinds)
                for (const double markerSize : {5.0, 7.0, 9.0}) {
                    const QColor colour = colours[int(seed % 3)];
                    const Chart chart = drawChart(size, kind, markerSize, colour, seed++);
                    for (const bool jpeg : {false, true}) {
                        const QImage picture = jpeg ? encoded(chart.image, "JPEG", 92)
                                                    : encoded(chart.image, "PNG", 0);
                        const Score s = run(chart, picture, markerSize);
                        const QString chartName =
                            QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
                        std::printf(
                            "%-13s %-9s %4.0f %-6s %4d/%-4d %4d/%-4d %5d %7.4f %7.4f %7lld\n",
                            nameOf(kind), qPrintable(chartName), markerSize,
                            jpeg ? "JPEG92" : "PNG", s.isolatedFound, s.isolated, s.pairsFound,
                            s.pairs, s.falseHits, median(s.errors), worst(s.errors),
                            static_cast<long long>(s.ms));
                        std::fflush(stdout);
                        Total &t = totals[chartName + (jpeg ? QStringLiteral(" JPEG92")
                                                            : QStringLiteral(" PNG"))];
                        t.errors << s.errors;
                        t.isolated += s.isolated;
                        t.isolatedFound += s.isolatedFound;
                        t.pairs += s.pairs;
                        t.pairsFound += s.pairsFound;
                        t.falseHits += s.falseHits;
                        t.found += s.found;
                        t.worstMs = std::max(t.worstMs, s.ms);
                    }
                }
    std::printf("\n%-17s %12s %12s %13s %7s %7s %9s\n", "all kinds", "isolated", "pairs as two",
                "false hits", "median", "worst", "worst ms");
    for (const auto &[name, t] : totals)
        std::printf("%-17s %5d/%-6d %5d/%-6d %5d (%.2f%%) %7.4f %7.4f %9lld\n", qPrintable(name),
                    t.isolatedFound, t.isolated, t.pairsFound, t.pairs, t.falseHits,
                    t.found ? 100.0 * t.falseHits / t.found : 0.0, median(t.errors),
                    worst(t.errors), static_cast<long long>(t.worstMs));
    std::fflush(stdout);

    if (args.contains(QLatin1String("--no-big")))
        return 0;
    QTemporaryDir folder;
    QProcess big;
    big.setProcessChannelMode(QProcess::ForwardedChannels);
    big.start(args.value(0), {QStringLiteral("big"), folder.path()});
    big.waitForFinished(-1);
    return big.exitCode();
}
