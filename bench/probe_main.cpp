// Measurements that need a fresh process each: picture loads with their peak memory, and the
// start-up of the main window. Prints one line of "key=value" pairs.
//   qm_probe make FOLDER        writes the test pictures
//   qm_probe form FILE          loads FILE into a started main window
//   qm_probe reader FILE        decodes FILE with a bare QImageReader
//   qm_probe start [FILE]       starts the main window (with FILE) until shown and idle;
//                               QM_T0 holds the launch time in ns (CLOCK_REALTIME),
//                               QM_PROBE_FOLDER a program folder kept between runs
//   qm_probe empty              the floor: an empty widget of the main window's size, shown
//                               until idle, timed like start
#include "bench_support.h"

#include "picture/picture_loader.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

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
                bench::peakMemoryKiB(), before, f->BildPixelBreite, f->BildPixelHoehe);
    return f->BildPixelBreite > 0 ? 0 : 1;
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

int startUp(QApplication &app, const QString &commandLine, qint64 appNs) {
    const qint64 t0 = qEnvironmentVariableIsEmpty("QM_T0")
                          ? realtimeNs()
                          : qEnvironmentVariable("QM_T0").toLongLong();
    // QM_PROBE_FOLDER keeps the program folder between runs, so a start after the first
    // finds its settings and file-type registration in place, as every start but the first does.
    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsEmpty("QM_PROBE_FOLDER")
                               ? temporary.path()
                               : qEnvironmentVariable("QM_PROBE_FOLDER");
    bench::prepareProgramFolder(folder);
    const qint64 beforeForm = realtimeNs();
    Form1 form;
    const qint64 built = realtimeNs();
    form.Form_Load(commandLine);
    const qint64 loaded = realtimeNs();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // Idle: the loop has nothing more to do and is about to wait.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &app, [&] {
                         const qint64 idle = realtimeNs();
                         // Where the time went: until QApplication stood, building the
                         // window, Form_Load, and showing it until idle.
                         std::printf("ms=%.3f hwm_kib=%ld app_ms=%.3f build_ms=%.3f "
                                     "load_ms=%.3f show_ms=%.3f\n",
                                     (idle - t0) / 1e6, bench::peakMemoryKiB(),
                                     (appNs - t0) / 1e6, (built - beforeForm) / 1e6,
                                     (loaded - built) / 1e6, (idle - loaded) / 1e6);
                         std::fflush(stdout);
                         std::_Exit(0);
                     });
    return QApplication::exec();
}

int emptyWindow(QApplication &app, qint64 appNs) {
    const qint64 t0 = qEnvironmentVariable("QM_T0").toLongLong();
    QWidget window;
    window.resize(846, 629); // 12690 × 9435 twips at 96 dpi
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &app, [&] {
                         std::printf("ms=%.3f hwm_kib=%ld app_ms=%.3f\n",
                                     (realtimeNs() - t0) / 1e6, bench::peakMemoryKiB(),
                                     (appNs - t0) / 1e6);
                         std::fflush(stdout);
                         std::_Exit(0);
                     });
    return QApplication::exec();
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
    if (mode == QLatin1String("start"))
        return startUp(app, file, appNs);
    if (mode == QLatin1String("empty"))
        return emptyWindow(app, appNs);
    std::fprintf(stderr, "usage: qm_probe make|form|reader|start|empty [file]\n");
    return 2;
}
