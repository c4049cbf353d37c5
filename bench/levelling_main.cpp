// Levelling: how straight charts come out after "Level automatically" and after two snapped
// clicks on the X axis ends, and how long the turn takes on a large picture.
//
//   qm_levelling [WIDTH]     the accuracy table on charts WIDTH pixels wide (default 3000)
//   qm_levelling --large [RUNS]   the times on a 12000 x 9000 PNG and JPEG, medians of RUNS
//                                 (default 5)

#include "levelling/level_finder.h"
#include "levelling/levelled_picture.h"
#include "levelling/turned_source.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_host.h"
#include "picture/image_source.h"
#include "picture/picture_document.h"
#include "picture/picture_loader.h"
#include "turned_chart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// What the loupe of the timings needs from a window.
struct SilentHost : LoupeHost {
    QString readoutAt(QPointF) override { return QString(); }
    void pointedAt(QPointF) override {}
    void placeAt(QPointF) override {}
};

double milliseconds(const QElapsedTimer &t) {
    return t.nsecsElapsed() / 1e6;
}

// Processor time of the whole process (all threads): on a busy machine the wall clock says
// more about the others than about this.
double cpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A user's click near a point of the axis: a few pixels off.
QPointF clickNear(QPointF p, int i) {
    return p + QPointF(i % 2 ? 2.6 : -1.8, i % 2 ? -2.2 : 3.1);
}

int accuracyTable(int width) {
    const QSize size(width, width * 3 / 4);
    std::printf("Levelling %dx%d charts: remaining turn in degrees (found minus true)\n",
                size.width(), size.height());
    std::printf("%-8s %-5s %12s %8s %10s %12s %8s\n", "turn", "file", "automatic", "limit",
                "time ms", "two clicks", "limit");
    int missed = 0;
    for (const double degrees : {0.4, 1.0, 3.0, -0.4, -1.0, -3.0}) {
        const turned_chart::Chart chart = turned_chart::drawChart(size, degrees);
        for (const bool jpeg : {false, true}) {
            const QImage image =
                jpeg ? turned_chart::scanned(chart.image, 0.7, 3.0, 75) : chart.image;
            const qm::ImageSource source(image);
            qm::LevelHints hints;
            hints.xAxis = chart.xAxis.center() + QPointF(0, 5);
            hints.yAxis = chart.yAxis.center() + QPointF(-4, 0);
            QElapsedTimer t;
            t.start();
            const std::optional<double> found = qm::findLevelAngle(source, hints);
            const double ms = milliseconds(t);
            const double limit = jpeg ? 0.03 : 0.01;
            // Clicks 3 % inside the X axis' ends, snapped to the line.
            const std::optional<QPointF> a =
                qm::snapToLine(source, clickNear(chart.xAxis.pointAt(0.03), 0));
            const std::optional<QPointF> b =
                qm::snapToLine(source, clickNear(chart.xAxis.pointAt(0.97), 1));
            std::optional<double> clicked;
            if (a && b)
                clicked = qm::levelAngleOfLine(*a, *b);
            const double autoOff = found ? *found - degrees : NAN;
            const double clickOff = clicked ? *clicked - degrees : NAN;
            const bool ok =
                found && std::fabs(autoOff) <= limit && clicked && std::fabs(clickOff) <= 0.02;
            missed += ok ? 0 : 1;
            std::printf("%-8.1f %-5s %+12.5f %8.2f %10.0f %+12.5f %8.2f %s\n", degrees,
                        jpeg ? "JPEG" : "PNG", autoOff, limit, ms, clickOff, 0.02,
                        ok ? "met" : "MISSED");
        }
    }
    std::printf("JPEG: blur sigma 0.7 px, noise sigma 3, quality 75. Clicks 3 %% inside the "
                "axis ends, 2 to 3 px off.\n");
    return missed == 0 ? 0 : 1;
}

int largeTimes(int runs) {
    QTemporaryDir folder;
    const QSize size(12000, 9000);
    std::printf("Drawing and saving a %dx%d chart ...\n", size.width(), size.height());
    std::fflush(stdout);
    {
        const turned_chart::Chart chart = turned_chart::drawChart(size, -0.7);
        if (!chart.image.save(folder.filePath(QStringLiteral("large.png"))) ||
            !chart.image.save(folder.filePath(QStringLiteral("large.jpg")), "JPEG", 90))
            return 1;
    }
    const QSize screen(1920, 1080);
    std::printf("%-48s %16s %10s %8s  %s\n", "12000x9000, turned by -0.7 degrees", "wall ms",
                "CPU ms", "target", "verdict (median wall)");
    // Each step timed `runs` times: the median and range of the wall time, the median CPU time
    // of the whole process (all threads).
    struct Times {
        QList<double> wall, cpu;
        QString note;
    };
    const auto time = [](Times &into, const std::function<QString()> &step) {
        QElapsedTimer t;
        const double cpu = cpuMilliseconds();
        t.start();
        into.note = step();
        into.wall << milliseconds(t);
        into.cpu << cpuMilliseconds() - cpu;
    };
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    const auto report = [&](const QString &what, const Times &t, double target) {
        const double wall = median(t.wall);
        const QString range = QStringLiteral("%1 (%2-%3)")
                                  .arg(wall, 0, 'f', 1)
                                  .arg(*std::min_element(t.wall.begin(), t.wall.end()), 0, 'f', 0)
                                  .arg(*std::max_element(t.wall.begin(), t.wall.end()), 0, 'f', 0);
        std::printf("%-48s %16s %10.1f %8s  %s %s\n", qPrintable(what), qPrintable(range),
                    median(t.cpu), target > 0 ? qPrintable(QString::number(target)) : "",
                    target > 0 ? (wall <= target ? "met" : "MISSED") : "", qPrintable(t.note));
        std::fflush(stdout);
    };
    for (const char *name : {"large.png", "large.jpg"}) {
        const QString file = QLatin1String(name);
        const std::optional<qm::LoadedPicture> loaded =
            qm::loadPictureFile(folder.filePath(file), screen);
        if (!loaded || !loaded->full)
            return 1;
        // The window starts this at loading; its background work is not the turn's.
        loaded->full->prepare();
        QThreadPool::globalInstance()->waitForDone();
        Times shown, middle, bottom;
        for (int run = 0; run < runs; ++run) {
            qm::LoadedPicture level;
            time(shown, [&] {
                level = qm::levelPicture(*loaded, -0.7, screen);
                return QStringLiteral("%1x%2").arg(level.image.width()).arg(level.image.height());
            });
            // The loupe's first look: a region in the middle and one near the bottom, a little
            // elsewhere in each run so no run finds the pixels of the one before.
            const QPoint shift(run * 437, run * 97);
            for (auto [at, into] : {std::pair{QPoint(5000, 4300) + shift, &middle},
                                    std::pair{QPoint(8000, 8000) + shift / 4, &bottom}})
                time(*into, [&] {
                    return level.full->region(QRect(at, QSize(400, 300))).isNull()
                               ? QStringLiteral("FAILED")
                               : QString();
                });
        }
        // Through the loupe itself: a fresh loupe given the levelled picture, as the window
        // gives it after levelling, until its own pixels of a new place are drawn.
        Times loupeFirst;
        const qm::LoadedPicture level = qm::levelPicture(*loaded, -0.7, screen);
        for (const QPointF place : {QPointF(300, 200), QPointF(6000, 4500), QPointF(11700, 8800),
                                    QPointF(2000, 7000), QPointF(9000, 1500)}) {
            SilentHost host;
            frmLoupe loupe(host, nullptr, folder.filePath(QStringLiteral("loupe.txt")));
            loupe.setPicture(qm::PictureDocument(level));
            loupe.show();
            QWidget *lens = loupe.findChild<QWidget *>(QStringLiteral("picLoupe"));
            if (!QTest::qWaitForWindowExposed(&loupe) || !lens)
                return 1;
            time(loupeFirst, [&] {
                QElapsedTimer t;
                t.start();
                loupe.setCentre(place);
                lens->repaint();
                while (!loupe.showsOwnPixels() && t.elapsed() < 10000)
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
                return loupe.showsOwnPixels() ? QStringLiteral("5 places")
                                              : QStringLiteral("NOT SHOWN");
            });
        }
        report(file + QStringLiteral(": turned shown copy"), shown, 1000);
        report(file + QStringLiteral(": loupe's first view of a turned place"), loupeFirst, 50);
        report(file + QStringLiteral(": first 400x300 turned region, middle"), middle, 50);
        report(file + QStringLiteral(": first 400x300 turned region, bottom"), bottom, 50);
        Times automatic;
        time(automatic, [&] {
            const std::optional<double> found = qm::findLevelAngle(*loaded->full);
            return found ? QStringLiteral("found %1").arg(*found, 0, 'f', 4)
                         : QStringLiteral("nothing found");
        });
        report(file + QStringLiteral(": level automatically (once)"), automatic, 0);
    }
    std::printf("%d runs of each step but the last.\n", runs);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype large = args.indexOf(QStringLiteral("--large"));
    if (large >= 0)
        return largeTimes(std::max(1, args.value(large + 1, QStringLiteral("5")).toInt()));
    const int width = args.size() > 1 ? args.at(1).toInt() : 3000;
    return accuracyTable(width > 200 ? width : 3000);
}
