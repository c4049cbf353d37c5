// Placement accuracy on drawn charts with exactly known marker centres: plain clicks on the
// shown picture, clicks through the loupe at 8x, and the same with snapping; and how fast the
// loupe draws and gets its first full-resolution tile on a large JPEG.
#include "loupe/frm_loupe.h"
#include "loupe/loupe_host.h"
#include "picture/picture_loader.h"
#include "picture/picture_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kShownWidth = 505; // imgBild's width in the main window as it starts, in pixels
constexpr int kMagnification = 8;

struct Chart {
    QString path;
    QSize size;
    QList<QPointF> centres; // axis-end dots first, then the data markers
};

// A chart with axes, two small dots at the axis ends and anti-aliased round markers 5 to 9
// pixels across at sub-pixel centres, saved as JPEG (quality 92).
Chart drawChart(const QString &folder, QSize size, int markers) {
    Chart chart{QDir(folder).filePath(
                    QStringLiteral("chart-%1x%2.jpg").arg(size.width()).arg(size.height())),
                size,
                {}};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size.width() / 800.0;
    const QPointF origin(80 * s + 0.3, 520 * s + 0.6);
    p.setPen(QPen(Qt::black, std::max(1.0, s)));
    p.drawLine(origin, QPointF(760 * s, origin.y()));
    p.drawLine(origin, QPointF(origin.x(), 40 * s));
    p.setPen(Qt::NoPen);
    QRandomGenerator random(size.width());
    auto dot = [&](QPointF c, double diameter, QColor colour) {
        p.setBrush(colour);
        p.drawEllipse(c, diameter / 2, diameter / 2);
        chart.centres << c;
    };
    // Axis ends beside the axes, so the axis line does not join the dot.
    dot(QPointF(origin.x() - 14.37, 60 * s + 0.41), 5, Qt::black);
    dot(QPointF(740 * s + 0.77, origin.y() + 14.21), 5, Qt::black);
    const QColor colours[] = {QColor(200, 0, 0), QColor(0, 0, 190), QColor(0, 120, 0),
                              QColor(30, 30, 30)};
    // Markers apart from each other: touching markers are one blob to snapping.
    for (int i = 0; i < markers;) {
        const QPointF c((120 + random.bounded(600.0)) * s, (60 + random.bounded(420.0)) * s);
        const bool apart = std::all_of(chart.centres.begin(), chart.centres.end(), [&](QPointF o) {
            return std::hypot(o.x() - c.x(), o.y() - c.y()) >= 16;
        });
        if (!apart)
            continue;
        dot(c, 5 + random.bounded(4.0), colours[i % 4]);
        ++i;
    }
    p.end();
    image.save(chart.path, "JPEG", 92);
    return chart;
}

struct Host : LoupeHost {
    QPointF placed;
    QString readoutAt(QPointF) override { return QString(); }
    void pointedAt(QPointF) override {}
    void placeAt(QPointF p) override { placed = p; }
};

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button,
                  type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Errors {
    QList<double> values;
    double median() const;
    double worst() const {
        return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double Errors::median() const {
    return ::median(values);
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

struct Result {
    Errors plain, loupe, snap;
};

Result measure(const Chart &chart) {
    Result result;
    const std::optional<qm::LoadedPicture> loaded =
        qm::loadPictureFile(chart.path, QSize(1920, 1080));
    if (!loaded)
        return result;
    // The shown picture as the main window shows it.
    const QSize shown(kShownWidth, kShownWidth * chart.size.height() / chart.size.width());
    PictureView view(nullptr);
    view.setFrameStyle(QFrame::NoFrame);
    view.resize(shown);
    view.setPicture(loaded->image, loaded->pixelSize);
    view.show();
    QPointF pressedAt;
    QObject::connect(&view, &PictureView::mousePressed,
                     [&](Qt::MouseButton, float x, float y) { pressedAt = QPointF(x, y) / 15.0; });
    const double scale = double(chart.size.width()) / shown.width();

    Host host;
    frmLoupe loupe(host, nullptr, QDir::temp().filePath(QStringLiteral("qm-accuracy-loupe.txt")));
    loupe.setPicture(loaded->full, loaded->image);
    loupe.resize(240, 300);
    loupe.show();
    QWidget *lens = loupe.findChild<QWidget *>(QStringLiteral("picLoupe"));
    auto *snap = loupe.findChild<QCheckBox *>(QStringLiteral("chkSnap"));
    if (!QTest::qWaitForWindowExposed(&loupe) || !lens || !snap)
        return result;

    for (const QPointF truth : chart.centres) {
        // Plain: the screen pixel of the shown picture that covers the true centre.
        const QPoint screen(int(truth.x() / scale), int(truth.y() / scale));
        sendMouse(&view, QEvent::MouseButtonPress, screen, Qt::LeftButton);
        sendMouse(&view, QEvent::MouseButtonRelease, screen, Qt::LeftButton);
        const QPointF plain = pressedAt * scale;
        result.plain.values << distance(plain, truth);

        for (const bool snapping : {false, true}) {
            snap->setChecked(snapping);
            // The loupe followed the pointer to the plain position; arrow keys in the loupe
            // bring a marker that lies beyond its view into it, one picture pixel a press.
            loupe.setCentre(plain);
            QApplication::processEvents();
            const int reach = lens->width() / (2 * kMagnification) - 4;
            for (int axis = 0; axis < 2; ++axis) {
                const double off = axis ? truth.y() - plain.y() : truth.x() - plain.x();
                const int presses = std::abs(off) > reach ? int(std::lround(off)) : 0;
                const Qt::Key key = axis ? (presses > 0 ? Qt::Key_Down : Qt::Key_Up)
                                         : (presses > 0 ? Qt::Key_Right : Qt::Key_Left);
                for (int i = 0; i < std::abs(presses); ++i)
                    QTest::keyClick(lens, key);
            }
            // The user aims at the true centre: the loupe's screen pixel that shows it.
            const QPointF middle(lens->width() / 2 + 0.5, lens->height() / 2 + 0.5);
            const QPointF at = middle + (truth - loupe.centre()) * kMagnification;
            const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
            sendMouse(lens, QEvent::MouseMove, pixel, Qt::NoButton);
            sendMouse(lens, QEvent::MouseButtonPress, pixel, Qt::LeftButton);
            sendMouse(lens, QEvent::MouseButtonRelease, pixel, Qt::LeftButton);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(lens, &leave);
            (snapping ? result.snap : result.loupe).values << distance(host.placed, truth);
        }
    }
    snap->setChecked(false);
    return result;
}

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
        loupe.setPicture(loaded->full, loaded->image);
        QTest::qWait(1500);
    }
    const QPointF places[] = {{300, 200}, {6000, 4500}, {11700, 8800}, {2000, 7000}, {9000, 1500}};
    for (const QPointF place : places) {
        frmLoupe loupe(host, nullptr,
                       QDir::temp().filePath(QStringLiteral("qm-accuracy-loupe.txt")));
        loupe.setPicture(loaded->full, loaded->image);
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
    std::printf("%-22s %-28s %-28s %-28s\n", "Picture", "Plain click median / worst",
                "Loupe 8x median / worst", "Snapping median / worst");
    for (const QSize size : {QSize(800, 600), QSize(4000, 3000), QSize(12000, 9000)}) {
        const Chart chart = drawChart(folder.path(), size, 40);
        const Result r = measure(chart);
        std::printf("%-22s %8.3f / %-17.3f %8.3f / %-17.3f %8.3f / %-17.3f\n",
                    qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())),
                    r.plain.median(), r.plain.worst(), r.loupe.median(), r.loupe.worst(),
                    r.snap.median(), r.snap.worst());
        if (size.width() == 12000)
            timeLoupe(chart);
    }
    return 0;
}
