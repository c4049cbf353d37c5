// PDF pages: how exactly a vector chart drawn into a PDF (QPdfWriter, exactly known data) is read
// through the window and found by extraction, and how fast a 20-page PDF comes up.
//
//   qm_pdf make FOLDER          writes a4.pdf (one journal page with a chart) and pages20.pdf
//   qm_pdf readings             the accuracy chart as a vector PDF page, read end to end in the
//                               window (loupe 8x, snapping), against a 300 dpi PNG rendering
//   qm_pdf extraction           markers of a series and curves, each on a vector PDF page,
//                               found on the page drawn at 300 dpi as quillmeter-extract does
//   qm_pdf pages FILE [RUNS]    the page chooser and the chosen page through the window, each run
//                               in a fresh process (qm_pdf open FILE); medians
#include "accuracy_chart.h"
#include "chart_window.h"
#include "curve_charts.h"
#include "drawn_markers.h"

#include "app/picture_view.h"
#include "extract_cli/extract_markers.h"
#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "pages/frm_pages.h"
#include "picture/pdf_document.h"
#include "picture/pdf_page_loader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QListWidget>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

namespace {

// Every PDF page here is drawn and read at this resolution, so positions on the painter, the true
// centres and the measured errors all share pixels of the 300 dpi rendering.
constexpr int kDpi = 300;

// Processor time of the whole process across all threads, read from CLOCK_PROCESS_CPUTIME_ID; the
// difference between two calls is the work this process did, whatever else the machine was
// running.
double cpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A PDF writer whose painter draws in pixels of the page drawn at 300 dpi, from the page's
// top left corner: a painter position is the true position on that rendering.
void preparePage(QPdfWriter &writer, QSizeF pixels) {
    // One painter unit becomes one pixel at 300 dpi, so the page size below has to be given in
    // points to match.
    writer.setResolution(kDpi);
    // Pixels turn into points at 72 per 300, e.g. 1000 x 700 pixels gives 240 x 168 points;
    // ExactMatch keeps this odd size instead of rounding it to a named paper size.
    writer.setPageSize(
        QPageSize(pixels * (72.0 / kDpi), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Without zero margins the painter's origin would sit inside a margin and every drawn position
    // would be off by it on the rendering.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

QSizeF a4Pixels() {
    // A4's size in points scaled by 300/72, about 2480 x 3508 pixels, the frame that both
    // writeJournal and readings draw in.
    return QPageSize(QPageSize::A4).size(QPageSize::Point) * (kDpi / 72.0);
}

// Lines of running text as a journal page has them, between `top` and `bottom`.
void paintText(QPainter &p, double width, double top, double bottom, int seed) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(38); // 9 pt at 300 dpi
    p.setFont(font);
    p.setPen(Qt::black);
    static const char *const words[] = {"the",   "sample",   "was",   "measured", "at",
                                        "room",  "pressure", "and",   "shows",    "a",
                                        "clear", "rise",     "of",    "response", "with",
                                        "time;", "values",   "agree", "within",   "errors."};
    // Seeded, so a given page gets the same words on every run and the PDFs come out alike from
    // one make to the next.
    QRandomGenerator random{quint32(seed)};
    // Baselines every 50 pixels from top down to just before bottom.
    for (double y = top; y < bottom; y += 50) {
        // Words up to the right margin, as wide as the left one.
        QString line;
        for (;;) {
            const QString longer =
                line + QLatin1String(words[random.bounded(20)]) + QLatin1Char(' ');
            // The line starts at x = 200, so stopping at width - 400 leaves a right margin as wide
            // as the left one.
            if (p.fontMetrics().horizontalAdvance(longer) > width - 400)
                break;
            line = longer;
        }
        p.drawText(QPointF(200, y), line);
    }
}

bool writeJournal(const QString &path, int pages) {
    QPdfWriter writer(path);
    const QSizeF page = a4Pixels();
    preparePage(writer, page);
    QPainter p(&writer);
    // The painter stays inactive when the writer cannot open its file; then nothing is drawn and
    // make fails.
    if (!p.isActive())
        return false;
    for (int i = 0; i < pages; ++i) {
        // The first page already exists once the painter begins, so a new page is only started
        // before the second and later ones.
        if (i > 0)
            writer.newPage();
        paintText(p, page.width(), 250, 1300, i);
        p.save();
        // Places the 2000 x 1500 chart from y 1350 to 2850, between the upper text, which stops
        // before 1300, and the lower text, which starts at 2950.
        p.translate(240, 1350);
        bench::paintAccuracyChart(p, QSize(2000, 1500), 60);
        p.restore();
        // A different seed from the upper block, so the two text blocks of a page are not the same
        // words.
        paintText(p, page.width(), 2950, page.height() - 250, i + 100);
    }
    // The file is only complete after end(), so its result tells whether the page or pages were
    // written.
    return p.end();
}

int make(const QString &folder) {
    // The && stops at the first failed file, so when a4.pdf cannot be written, pages20.pdf is not
    // tried and the exit code is 1.
    QDir().mkpath(folder);
    return writeJournal(QDir(folder).filePath(QStringLiteral("a4.pdf")), 1) &&
                   writeJournal(QDir(folder).filePath(QStringLiteral("pages20.pdf")), 20)
               ? 0
               : 1;
}

// The accuracy chart on an A4 page, read through the window as the PDF page and as a PNG of
// the page drawn at 300 dpi.
int readings() {
    QTemporaryDir folder;
    const QSizeF page = a4Pixels();
    // The chart spans the page width at 4:3, about 2480 x 1860 pixels, with the rest of the A4
    // page left blank.
    const QSize chartSize(int(page.width()), int(page.width() * 3 / 4));
    bench::Chart pdf{folder.filePath(QStringLiteral("chart.pdf")), QSize(), {}};
    {
        QPdfWriter writer(pdf.path);
        preparePage(writer, page);
        QPainter p(&writer);
        // The true marker centres come from the painting itself; because of preparePage they are
        // already positions on the 300 dpi rendering.
        pdf.centres = bench::paintAccuracyChart(p, chartSize, 100).centres;
        if (!p.end())
            return 1;
    }
    const qm::PdfDocument::Opened opened = qm::PdfDocument::open(pdf.path);
    if (opened.status != qm::PdfStatus::Ok)
        return 1;
    // The rendered size is taken from the opened document, and both charts are measured against
    // this size.
    const QSize pixels = opened.document->pixelSize(1, kDpi);
    pdf.size = pixels;
    bench::Chart png{folder.filePath(QStringLiteral("chart-300dpi.png")), pixels, pdf.centres};
    // The PNG is the whole page rendered at 300 dpi and shares the PDF's true centres, so both
    // rows are read against the same truth.
    if (!opened.document->render(1, kDpi, QRect(QPoint(0, 0), pixels)).image.save(png.path))
        return 1;

    std::printf("Vector chart on an A4 page (%dx%d at %d dpi), 100 markers, error from the true "
                "centre in pixels of the %d dpi rendering\n",
                pixels.width(), pixels.height(), kDpi, kDpi);
    std::printf("%-24s %-24s %-24s %-20s %s\n", "read from", "loupe 8x median / worst",
                "snapping median / worst", "axis ends", "");
    int missed = 0;
    for (const bench::Chart *chart : {&pdf, &png}) {
        const bench::Result r =
            bench::measureChart(*chart, {bench::Method::Loupe, bench::Method::Snap});
        if (!r.measured)
            return 1;
        const bool isPdf = chart == &pdf;
        // Index 2 is the snapping column, printed under that heading; only the worst snapping
        // error is held to the 0.02 pixel bound.
        const bool ok = r.points[2].worst() <= 0.02;
        // Only the PDF page can fail the run; the PNG row is printed for comparison.
        if (isPdf)
            missed += ok ? 0 : 1;
        std::printf("%-24s %7.4f / %-14.4f %7.4f / %-14.4f %.4f / %-11.4f %s\n",
                    isPdf ? "PDF page, 300 dpi" : "PNG drawn at 300 dpi", r.points[1].median(),
                    r.points[1].worst(), r.points[2].median(), r.points[2].worst(), r.axisEnds[1],
                    r.axisEnds[2],
                    isPdf ? (ok ? "target <= 0.02 with snapping: met"
                                : "target <= 0.02 with snapping: MISSED")
                          : "");
        std::fflush(stdout);
    }
    return missed ? 1 : 0;
}

// The page drawn as quillmeter-extract draws it: its full-resolution pixels at 300 dpi.
std::optional<qm::LoadedPicture> loadPage(const QString &path) {
    // Page 1 is loaded at 300 dpi with a 1920 x 1080 screen; extraction works on the
    // full-resolution picture, so a load without one counts as a failure.
    qm::PdfPageLoad page = qm::loadPdfPage(path, 1, kDpi, QSize(1920, 1080));
    if (page.status != qm::PdfStatus::Ok || !page.picture.full)
        return std::nullopt;
    return page.picture;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Series markers drawn, how many of them were matched, found centres left unmatched, and the
// distance of each match.
struct Found {
    int truths = 0, hits = 0, falseHits = 0;
    QList<double> errors;
};

// Markers of one kind and size on a 1000 x 700 page: a grid, axes, a series of isolated markers
// and markers of another series; the sample is clicked a little off one marker.
Found markerPage(const QString &folder, drawn::Kind kind, double size, quint32 seed) {
    Found f;
    const QString path = QDir(folder).filePath(QStringLiteral("markers-%1.pdf").arg(seed));
    const QSizeF pixels(1000, 700);
    QList<QPointF> series, others;
    const QRectF box(80, 30, 890, 610);
    {
        QPdfWriter writer(path);
        preparePage(writer, pixels);
        QPainter p(&writer);
        p.setPen(QPen(QColor(215, 215, 215), 1.0));
        for (double x = box.left() + 0.3; x < box.right(); x += 47.7)
            p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        for (double y = box.bottom() - 0.4; y > box.top(); y -= 41.3)
            p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topLeft());
        p.setPen(Qt::NoPen);
        QRandomGenerator random(seed);
        // Markers are kept 12 pixels inside the axes box so that none of them touch the axes.
        const QRectF inner = box.adjusted(12, 12, -12, -12);
        QList<QPointF> taken;
        const QColor colour = QColor(200, 0, 0), other = QColor(0, 110, 190);
        const drawn::Kind otherKind =
            kind == drawn::Kind::Square ? drawn::Kind::Diamond : drawn::Kind::Square;
        // At most 180 tries and at most 170 markers; a try closer than 3.2 marker sizes to an
        // earlier one is dropped, which keeps every marker isolated.
        for (int i = 0; i < 180 && taken.size() < 170; ++i) {
            const QPointF c(inner.left() + random.bounded(inner.width()),
                            inner.top() + random.bounded(inner.height()));
            if (std::any_of(taken.begin(), taken.end(),
                            [&](QPointF t) { return distance(t, c) < 3.2 * size; }))
                continue;
            taken << c;
            // The split goes by try number, not by markers kept, so a dropped try shifts the ratio
            // a little; the other series uses the other colour and a Square, or a Diamond when the
            // series itself is of Squares.
            const bool isSeries = i % 3 != 2;
            p.setBrush(isSeries ? colour : other);
            p.drawPath(drawn::outlineOf(isSeries ? kind : otherKind, c, size));
            (isSeries ? series : others) << c;
        }
        // A PDF that failed to write yields an all-zero Found, which the summary then reports as a
        // miss.
        if (!p.end())
            return f;
    }
    const std::optional<qm::LoadedPicture> picture = loadPage(path);
    if (!picture || series.isEmpty())
        return f;
    qm::ExtractOptions options;
    // The sample click lands 0.7 pixels right of and 0.4 pixels above the first series marker, not
    // on its centre.
    options.at = series.first() + QPointF(0.7, -0.4);
    const qm::MarkerExtraction found = qm::extractMarkers(*picture->full, options);
    std::vector<char> used(found.centres.size(), 0);
    for (const QPointF truth : series) {
        ++f.truths;
        int best = -1;
        // Greedy matching: each true centre takes the nearest found centre that is still unused,
        // within 0.45 marker sizes, e.g. 3.15 pixels for size 7, so no found centre is counted
        // twice.
        for (size_t i = 0; i < found.centres.size(); ++i)
            if (!used[i] && distance(found.centres[i], truth) < 0.45 * size &&
                (best < 0 ||
                 distance(found.centres[i], truth) < distance(found.centres[size_t(best)], truth)))
                best = int(i);
        if (best >= 0) {
            used[size_t(best)] = 1;
            ++f.hits;
            f.errors << distance(found.centres[size_t(best)], truth);
        }
    }
    // Found centres that no series marker took, including any placed on the other series, count as
    // false hits.
    f.falseHits = int(std::count(used.begin(), used.end(), 0));
    return f;
}

int extraction() {
    QTemporaryDir folder;
    int missed = 0;
    std::printf("Markers of a series on vector PDF pages (1000x700 at %d dpi), found from one "
                "clicked marker; centre errors in pixels of the rendering\n",
                kDpi);
    std::printf("%-14s %4s %9s %6s %8s %8s\n", "kind", "size", "found", "false", "median", "worst");
    QList<double> all;
    quint32 seed = 1;
    // Seven kinds at three sizes make 21 pages, seeded 1 to 21, so each page has its own
    // placement.
    for (const drawn::Kind kind :
         {drawn::Kind::Disc, drawn::Kind::Ring, drawn::Kind::Square, drawn::Kind::Triangle,
          drawn::Kind::Diamond, drawn::Kind::Saltire, drawn::Kind::Plus})
        for (const double size : {5.0, 7.0, 9.0}) {
            const Found f = markerPage(folder.path(), kind, size, seed++);
            all << f.errors;
            std::printf("%-14s %4.0f %4d/%-4d %6d %8.4f %8.4f\n", drawn::nameOf(kind), size, f.hits,
                        f.truths, f.falseHits, bench::median(f.errors),
                        bench::Errors{f.errors}.worst());
            std::fflush(stdout);
        }
    const double markerMedian = bench::median(all), markerWorst = bench::Errors{all}.worst();
    // The bounds apply to all the marker errors pooled together, not to each page on its own.
    const bool markersOk = markerMedian <= 0.03 && markerWorst <= 0.08;
    missed += markersOk ? 0 : 1;
    std::printf("All markers: median %.4f px (<= 0.03), worst %.4f px (<= 0.08): %s\n",
                markerMedian, markerWorst, markersOk ? "met" : "MISSED");

    std::printf("\nCurves on vector PDF pages (1000x700 at %d dpi), traced from one click; "
                "distance from the true centre line in pixels\n",
                kDpi);
    std::printf("%-24s %5s %9s %9s %9s %s\n", "curve", "width", "median", "worst", "coverage",
                "verdict");
    using charts::Kind;
    // Six curve kinds at three line widths, each drawn on its own 1000 x 700 page.
    for (const Kind kind : {Kind::Sine, Kind::LogExponential, Kind::Dashed, Kind::CrossingOther,
                            Kind::CrossingSame, Kind::Loop})
        for (const double width : {1.0, 2.0, 3.0}) {
            const QString path =
                folder.filePath(QStringLiteral("curve-%1-%2.pdf").arg(int(kind)).arg(width));
            charts::CurveChart chart;
            {
                QPdfWriter writer(path);
                preparePage(writer, QSizeF(1000, 700));
                QPainter p(&writer);
                chart = charts::paintCurveChart(p, kind, width, QSize(1000, 700));
                if (!p.end())
                    return 1;
            }
            const std::optional<qm::LoadedPicture> picture = loadPage(path);
            std::optional<qm::TracedCurve> curve;
            // The curve is traced from the chart's single click with default settings; a page that
            // fails to load leaves no curve, and the row then misses.
            if (picture)
                curve = qm::CurveTracer::trace(*picture->full, chart.click, qm::CurveSettings());
            charts::Measure m;
            if (curve) {
                // The traced curve is turned to run along increasing X of the chart's mapping
                // before it is sampled at steps of 1.0, so order errors show up as backwards
                // steps.
                qm::CurveSampling::orientAlongX(*curve, chart.mapping);
                std::vector<QPointF> points;
                for (const qm::CurvePoint &c : qm::CurveSampling::every(*curve, chart.mapping, 1.0))
                    points.push_back(c.picture);
                m = charts::measure(chart, points, 1.0);
            }
            // Median, worst, coverage and ordering all have to hold, and a failed trace fails the
            // row on its own.
            const bool ok = curve && m.median <= 0.02 && m.worst <= 0.15 && m.coverage >= 0.99 &&
                            m.backwards == 0;
            missed += ok ? 0 : 1;
            std::printf("%-24s %5.0f %9.4f %9.4f %8.2f%% %s\n", charts::kindName(kind), width,
                        m.median, m.worst, 100 * m.coverage, ok ? "met" : "MISSED");
            std::fflush(stdout);
        }
    std::printf("Bounds: curves median <= 0.02 px, worst <= 0.15 px, coverage >= 99 %%, order "
                "kept (the PNG bounds).\n");
    return missed ? 1 : 0;
}

// One opening of a PDF of several pages in a fresh window: until the page chooser shows its
// first thumbnail, then Enter and until the chosen page is shown. One line of key=value.
int openOnce(const QString &path) {
    bench::StartedForm f;
    // Events left over from starting the window are handled before the clocks start, so they are
    // not counted in the chooser's time.
    QApplication::processEvents();
    const double cpu0 = cpuMilliseconds();
    QElapsedTimer t;
    t.start();
    f->BildOderQLMLaden(path);
    frmPages *pages = nullptr;
    // Stays -1 until the page chooser is first seen visible, which marks when the window came up.
    double windowMs = -1;
    // A 20 second cap, so a chooser that never shows a thumbnail ends the run instead of hanging
    // it.
    while (t.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        // The chooser only exists once loading has made it, so it is looked up on each pass until
        // found.
        if (!pages)
            pages = f->findChild<frmPages *>();
        if (pages && pages->isVisible() && windowMs < 0)
            windowMs = t.nsecsElapsed() / 1e6;
        if (pages && pages->isVisible() && pages->showsThumbnail(1))
            break;
    }
    const double chooserMs = t.nsecsElapsed() / 1e6;
    const double chooserCpu = cpuMilliseconds() - cpu0;
    if (!pages || !pages->showsThumbnail(1))
        return 1;
    // A user sees the thumbnails and presses Enter on the first page.
    const double cpu1 = cpuMilliseconds();
    t.restart();
    QTest::keyClick(pages->lstPages, Qt::Key_Return);
    // The chosen page counts as arrived once the picture view has a pixel size; the 20 second cap
    // applies here too.
    while (f.c.imgBild->pixelSize().isEmpty() && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    // Counted until the window has painted it.
    f.c.imgBild->repaint();
    const double pageMs = t.nsecsElapsed() / 1e6;
    const double pageCpu = cpuMilliseconds() - cpu1;
    const QSize shown = f.c.imgBild->pixelSize();
    std::printf("window_ms=%.2f chooser_ms=%.2f chooser_cpu_ms=%.2f page_ms=%.2f page_cpu_ms=%.2f "
                "page=%dx%d hwm_kib=%ld\n",
                windowMs, chooserMs, chooserCpu, pageMs, pageCpu, shown.width(), shown.height(),
                bench::peakMemoryKiB());
    // One line of key=value pairs has been printed whatever happens; the exit code reports whether
    // a page was shown.
    return shown.isEmpty() ? 1 : 0;
}

int pagesTimes(const QString &self, const QString &path, int runs) {
    std::map<QString, QList<double>> values;
    QString size;
    for (int i = 0; i < runs; ++i) {
        QProcess once;
        // Each run is a fresh process of this program in open mode, so no cache or warm state
        // carries over from one run to the next.
        once.start(self, {QStringLiteral("open"), path});
        // Waits with no time limit; openOnce's own 20 second caps bound each run.
        once.waitForFinished(-1);
        const QString line = QString::fromLocal8Bit(once.readAllStandardOutput()).trimmed();
        // A failed run or an empty line stops the whole measurement, since medians over fewer runs
        // would mislead.
        if (once.exitCode() != 0 || line.isEmpty()) {
            std::printf("run %d failed: %s\n", i + 1, qPrintable(line));
            return 1;
        }
        // The page field is kept as text for the report, and every other key collects one number
        // per run.
        for (const QString &field : line.split(QLatin1Char(' '))) {
            const QStringList kv = field.split(QLatin1Char('='));
            if (kv.value(0) == QLatin1String("page"))
                size = kv.value(1);
            else
                values[kv.value(0)] << kv.value(1).toDouble();
        }
    }
    auto med = [&](const char *key) { return bench::median(values[QLatin1String(key)]); };
    auto range = [&](const char *key) {
        const QList<double> &v = values[QLatin1String(key)];
        return QStringLiteral("%1 to %2")
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 0)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 0);
    };
    // Targets are checked against the median wall times only: 500 ms for the chooser, 1000 ms for
    // the page.
    const bool chooserOk = med("chooser_ms") <= 500, pageOk = med("page_ms") <= 1000;
    std::printf("20-page PDF through the window, %d fresh processes, medians:\n", runs);
    std::printf("  page chooser shown with its first thumbnail: %.0f ms wall (%s), %.0f ms CPU "
                "(window up after %.0f ms); target <= 500 ms: %s\n",
                med("chooser_ms"), qPrintable(range("chooser_ms")), med("chooser_cpu_ms"),
                med("window_ms"), chooserOk ? "met" : "MISSED");
    std::printf("  Enter to the chosen page shown (%s at %d dpi): %.0f ms wall (%s), %.0f ms CPU; "
                "target <= 1000 ms: %s\n",
                qPrintable(size), kDpi, med("page_ms"), qPrintable(range("page_ms")),
                med("page_cpu_ms"), pageOk ? "met" : "MISSED");
    return chooserOk && pageOk ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // Without a display of its own the program runs offscreen, unless the environment already
    // names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's image reading limit is set to 1024 MB, so large renderings and pictures are not
    // refused.
    QImageReader::setAllocationLimit(1024);
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("make"))
        return make(args.value(2));
    if (mode == QLatin1String("readings"))
        return readings();
    if (mode == QLatin1String("extraction"))
        return extraction();
    if (mode == QLatin1String("open"))
        return openOnce(args.value(2));
    if (mode == QLatin1String("pages"))
        return pagesTimes(args.value(0), args.value(2),
                          args.value(3).toInt() > 0 ? args.value(3).toInt() : 5);
    // Any other mode prints the usage and exits with 2, apart from the 0 and 1 used for results.
    std::fprintf(stderr, "usage: qm_pdf make FOLDER | readings | extraction | pages FILE [RUNS]\n");
    return 2;
}
