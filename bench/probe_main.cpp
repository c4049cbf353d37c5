// Measurements that need a fresh process each: picture loads with their peak memory, and the
// start-up of the main window. Prints one line of "key=value" pairs.
//   qm_probe make FOLDER        writes the test pictures
//   qm_probe form FILE          loads FILE into a started main window
//   qm_probe reader FILE        decodes FILE with a bare QImageReader
//   qm_probe decode FILE        decodes FILE with the program's loader for a 1920 × 1080 screen
//   qm_probe start [FILE]       starts the main window (with FILE) until shown and idle;
//                               QM_T0 holds the launch time in ns (CLOCK_REALTIME),
//                               QM_PROBE_FOLDER a program folder kept between runs
//   qm_probe empty              the floor: an empty main window of the same size with a menu
//                               bar, shown until idle, timed like start
//   qm_probe pdf FILE [DPI]     opens page 1 of the PDF FILE in a started main window at DPI
//                               (default 1200) until shown, then looks at it through the loupe
#include "bench_support.h"

#include "app/picture_view.h"
#include "loupe/frm_loupe.h"
#include "picture/picture_loader.h"
#include "storage/pdf_settings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

namespace {

qint64 realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int make(const QString &folder) {
    QDir().mkpath(folder);
    bool ok = true;
    for (const QSize size : {QSize(4000, 3000), QSize(12000, 9000)})
        for (const char *suffix : {"jpg", "png"})
            ok = bench::makePicture(QDir(folder).filePath(QStringLiteral("%1x%2.%3")
                                                              .arg(size.width())
                                                              .arg(size.height())
                                                              .arg(QLatin1String(suffix))),
                                    size.width(), size.height()) &&
                 ok;
    // A photograph-like PNG: little for the packer to find.
    ok = bench::makePhoto(QDir(folder).filePath(QStringLiteral("photo-12000x9000.png")), 12000,
                          9000) &&
         ok;
    return ok ? 0 : 1;
}

int loadIntoForm(const QString &path) {
    bench::StartedForm f;
    QApplication::processEvents();
    const long before = bench::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    f->BildInImgBildEinfügen(path);
    // Counted until the window has painted it.
    QApplication::processEvents();
    const qint64 ns = timer.nsecsElapsed();
    std::printf("ms=%.3f hwm_kib=%ld hwm_before_kib=%ld shown=%dx%d\n", ns / 1e6,
                bench::peakMemoryKiB(), before, f->property("BildPixelBreite").toInt(),
                f->property("BildPixelHoehe").toInt());
    return f->property("BildPixelBreite").toInt() > 0 ? 0 : 1;
}

int loadBare(const QString &path) {
    // The same ceiling the program's loader sets, or the large picture is refused.
    QImageReader::setAllocationLimit(qm::kAllocationLimitMiB);
    const long before = bench::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(path);
    const QImage image = reader.read();
    const qint64 ns = timer.nsecsElapsed();
    std::printf("ms=%.3f hwm_kib=%ld hwm_before_kib=%ld shown=%dx%d\n", ns / 1e6,
                bench::peakMemoryKiB(), before, image.width(), image.height());
    return image.isNull() ? 1 : 0;
}

int decodeFile(const QString &path) {
    const long before = bench::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    const auto loaded = qm::loadPictureFile(path, QSize(1920, 1080));
    const qint64 ns = timer.nsecsElapsed();
    std::printf("ms=%.3f hwm_kib=%ld hwm_before_kib=%ld shown=%dx%d\n", ns / 1e6,
                bench::peakMemoryKiB(), before, loaded ? loaded->image.width() : 0,
                loaded ? loaded->image.height() : 0);
    return loaded ? 0 : 1;
}

// The peak memory a PDF page costs: the empty window's peak, after the page is shown, and
// after the loupe has drawn its own pixels at a few places.
int pdfIntoForm(const QString &path, int dpi) {
    bench::StartedForm f;
    if (!qm::writePdfSettings({dpi}))
        return 1;
    QApplication::processEvents();
    const long before = bench::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    f->BildOderQLMLaden(path);
    while (f.c.imgBild->pixelSize().isEmpty() && timer.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    f.c.imgBild->repaint();
    const qint64 ns = timer.nsecsElapsed();
    const long shown = bench::peakMemoryKiB();
    const QSize size = f.c.imgBild->pixelSize();
    QTest::keyClick(f.form.get(), Qt::Key_F6);
    frmLoupe *loupe = f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
    if (!loupe || size.isEmpty())
        return 1;
    int looks = 0;
    for (const QPointF at : {QPointF(0.5, 0.5), QPointF(0.2, 0.8), QPointF(0.9, 0.1)}) {
        loupe->setCentre(QPointF(at.x() * size.width(), at.y() * size.height()));
        QElapsedTimer waited;
        waited.start();
        while (!loupe->showsOwnPixels() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        looks += loupe->isVisible() && loupe->showsOwnPixels() ? 1 : 0;
    }
    std::printf("ms=%.3f hwm_kib=%ld hwm_shown_kib=%ld hwm_before_kib=%ld shown=%dx%d "
                "loupe_looks=%d\n",
                ns / 1e6, bench::peakMemoryKiB(), shown, before, size.width(), size.height(),
                looks);
    return looks == 3 ? 0 : 1;
}

// The launch time from QM_T0, or now when it is not given.
qint64 launchNs() {
    return qEnvironmentVariableIsEmpty("QM_T0") ? realtimeNs()
                                                : qEnvironmentVariable("QM_T0").toLongLong();
}

// Runs the loop until it is idle (nothing more to do, about to wait), then prints
// "ms=... hwm_kib=..." counted from t0 and what `more` adds, and ends the process.
int reportWhenIdle(QApplication &app, qint64 t0, std::function<QByteArray(qint64 idleNs)> more) {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &app, [t0, more = std::move(more)] {
                         const qint64 idle = realtimeNs();
                         std::printf("ms=%.3f hwm_kib=%ld %s\n", (idle - t0) / 1e6,
                                     bench::peakMemoryKiB(), more(idle).constData());
                         std::fflush(stdout);
                         std::_Exit(0);
                     });
    return QApplication::exec();
}

QByteArray msField(const char *name, qint64 fromNs, qint64 toNs) {
    return QByteArray(name) + '=' + QByteArray::number((toNs - fromNs) / 1e6, 'f', 3);
}

int startUp(QApplication &app, const QString &commandLine, qint64 appNs) {
    const qint64 t0 = launchNs();
    // QM_PROBE_FOLDER keeps the program folder between runs, so a start after the first
    // finds its settings and file-type registration in place, as every start but the first does.
    QString folder = qEnvironmentVariable("QM_PROBE_FOLDER");
    std::optional<QTemporaryDir> temporary;
    if (folder.isEmpty()) {
        temporary.emplace();
        folder = temporary->path();
    }
    bench::prepareProgramFolder(folder);
    const qint64 beforeForm = realtimeNs();
    Form1 form;
    const qint64 built = realtimeNs();
    form.Form_Load(commandLine);
    const qint64 loaded = realtimeNs();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // Where the time went: until QApplication stood, building the window, Form_Load, and
    // showing it until idle.
    return reportWhenIdle(app, t0, [=, &temporary](qint64 idle) {
        // The process ends without unwinding; the folder would be left behind.
        if (temporary)
            temporary->remove();
        return msField("app_ms", t0, appNs) + ' ' + msField("build_ms", beforeForm, built) + ' ' +
               msField("load_ms", built, loaded) + ' ' + msField("show_ms", loaded, idle);
    });
}

int emptyWindow(QApplication &app, qint64 appNs) {
    const qint64 t0 = launchNs();
    QMainWindow window;
    for (const char *title : {"&Datei", "Achse&n", "&Einstellungen", "&Hilfe"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("-"));
    window.resize(846, 629); // 12690 × 9435 twips at 96 dpi
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    return reportWhenIdle(app, t0, [=](qint64) { return msField("app_ms", t0, appNs); });
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 appNs = realtimeNs();
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    const QString file = args.value(2);
    if (mode == QLatin1String("make"))
        return make(file);
    if (mode == QLatin1String("form"))
        return loadIntoForm(file);
    if (mode == QLatin1String("reader"))
        return loadBare(file);
    if (mode == QLatin1String("decode"))
        return decodeFile(file);
    if (mode == QLatin1String("start"))
        return startUp(app, file, appNs);
    if (mode == QLatin1String("empty"))
        return emptyWindow(app, appNs);
    if (mode == QLatin1String("pdf"))
        return pdfIntoForm(file, args.value(3).toInt() > 0 ? args.value(3).toInt() : 1200);
    std::fprintf(stderr, "usage: qm_probe make|form|reader|decode|start|empty|pdf [file]\n");
    return 2;
}
