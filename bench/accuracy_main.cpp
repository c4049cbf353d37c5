// Placement accuracy on drawn charts with exactly known marker centres, driven end to end in the
// started main window with real events: the axes laid by two clicks at the axis-end dots, the
// axis values typed, every data marker appended, and the list read back into picture pixels.
// Three ways of pointing: plain clicks on the shown picture, clicks through the loupe at 8x, and
// the same with snapping. Then how fast the loupe draws and gets its first full-resolution tile
// on a large JPEG.
#include "accuracy_chart.h"
#include "chart_window.h"

#include "app/key_sink_edit.h"
#include "app/picture_view.h"
#include "calibration/calibration.h"
#include "common/ui/twips.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_host.h"
#include "loupe/loupe_view.h"
#include "picture/picture_loader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using bench::Chart;
using bench::median;
using bench::Result;

// A chart of the accuracy benchmark, saved as JPEG (quality 92).
Chart drawChart(const QString &folder, QSize size, int markers) {
    const bench::DrawnChart drawn = bench::drawAccuracyChart(size, markers);
    const Chart chart{QDir(folder).filePath(
                          QStringLiteral("chart-%1x%2.jpg").arg(size.width()).arg(size.height())),
                      size, drawn.centres};
    drawn.image.save(chart.path, "JPEG", 92);
    return chart;
}

// What the bare loupe of the timings needs from a window.
struct Host : LoupeHost {
    QString readoutAt(QPointF) override { return QString(); }
    void pointedAt(QPointF) override {}
    void placeAt(QPointF) override {}
};

// Loupe redraws after a pointer move once its tiles are cached, and the time until the first
// full-resolution pixels of a place arrive, each place in a fresh loupe.
void timeLoupe(const Chart &chart) {
    const std::optional<qm::LoadedPicture> loaded =
        qm::loadPictureFile(chart.path, QSize(1920, 1080));
    if (!loaded || !loaded->full) {
        std::printf("loupe timing: the picture is not shown reduced\n");
        return;
    }
    Host host;
    QList<double> firstTile, redraw;
    {
        // The loupe gets the picture when it is loaded; the user looks a moment later.
        frmLoupe loupe(host, nullptr,
                       QDir::temp().filePath(QStringLiteral("qm-accuracy-loupe.txt")));
        loupe.setPicture(qm::PictureDocument(*loaded));
        QTest::qWait(1500);
    }
    const QPointF places[] = {{300, 200}, {6000, 4500}, {11700, 8800}, {2000, 7000}, {9000, 1500}};
    for (const QPointF place : places) {
        frmLoupe loupe(host, nullptr,
                       QDir::temp().filePath(QStringLiteral("qm-accuracy-loupe.txt")));
        loupe.setPicture(qm::PictureDocument(*loaded));
        loupe.show();
        QWidget *lens = loupe.findChild<QWidget *>(QStringLiteral("picLoupe"));
        if (!QTest::qWaitForWindowExposed(&loupe) || !lens)
            return;
        QElapsedTimer t;
        t.start();
        loupe.setCentre(place);
        lens->repaint();
        while (!loupe.showsOwnPixels() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        firstTile << t.nsecsElapsed() / 1e6;
        lens->repaint();
        // Small moves that stay within the cached tiles, as the pointer moves over a marker.
        for (int i = 0; i < 200; ++i) {
            const QPointF to = place + QPointF((i % 7) * 0.37, (i % 5) * 0.41);
            QElapsedTimer one;
            one.start();
            loupe.setCentre(to);
            lens->repaint();
            redraw << one.nsecsElapsed() / 1e6;
        }
    }
    std::printf("Loupe redraw after a pointer move, 12000 x 9000 JPEG, cached: median %.3f ms, "
                "worst %.3f ms\n",
                median(redraw), *std::max_element(redraw.begin(), redraw.end()));
    std::printf("First full-resolution pixels in a fresh loupe, 12000 x 9000 JPEG: median %.1f ms, "
                "worst %.1f ms (places:",
                median(firstTile), *std::max_element(firstTile.begin(), firstTile.end()));
    for (int i = 0; i < firstTile.size(); ++i)
        std::printf(" %.0f,%.0f %.1f ms;", places[i].x(), places[i].y(), firstTile[i]);
    std::printf(")\n");
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(qm::kAllocationLimitMiB);
    QTemporaryDir folder;
    const std::array<QSize, 3> sizes{QSize(800, 600), QSize(4000, 3000), QSize(12000, 9000)};
    std::array<Result, 3> results;
    Chart largest;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Chart chart = drawChart(folder.path(), sizes[i], 100);
        results[i] = bench::measureChart(chart);
        if (i + 1 == sizes.size())
            largest = chart;
    }
    auto name = [](QSize size) {
        return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    };
    std::printf("%-22s %-28s %-28s %-28s\n", "Picture", "Plain click median / worst",
                "Loupe 8x median / worst", "Snapping median / worst");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Result &r = results[i];
        std::printf("%-22s", qPrintable(name(sizes[i])));
        if (!r.measured)
            std::printf(" not measured: the window could not be driven");
        for (const bench::Errors &e : r.points)
            if (r.measured)
                std::printf(" %8.3f / %-17.3f", e.median(), e.worst());
        std::printf("\n");
    }
    std::printf("Axis ends laid by the two clicks, worst of the four positions:");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%s %s %.3f / %.3f / %.3f", i ? ";" : "", qPrintable(name(sizes[i])),
                    results[i].axisEnds[0], results[i].axisEnds[1], results[i].axisEnds[2]);
    std::printf("\n");
    std::printf("Loupe clicks aimed again because the view moved under the resting pointer:");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%s %s %d of %d clicks, view %d to %d px wide", i ? ";" : "",
                    qPrintable(name(sizes[i])), results[i].reaimed, results[i].loupeClicks,
                    results[i].lensWidths.first, results[i].lensWidths.second);
    std::printf("\n");
    timeLoupe(largest);
    // A run that could not measure a picture fails, so no table of zeros passes for a result.
    return std::all_of(results.begin(), results.end(), [](const Result &r) { return r.measured; })
               ? 0
               : 1;
}
