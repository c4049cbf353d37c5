// Placement accuracy on drawn charts with exactly known marker centres, driven end to end in the
// started main window with real events: the axes laid by two clicks at the axis-end dots, the
// axis values typed, every data marker appended, and the list read back into picture pixels.
// Three ways of pointing: plain clicks on the shown picture, clicks through the loupe at 8x, and
// the same with snapping. Then how fast the loupe draws and gets its first full-resolution tile
// on a large JPEG.
#include "bench_support.h"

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

// The three ways of pointing at a marker.
enum class Method { Plain, Loupe, Snap };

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
    bool measured = false;
    std::array<Errors, 3> points; // by Method
    // The worst of the four axis positions the two clicks gave (origin and tick, across each
    // axis), against the axis-end dots' true centres.
    std::array<double, 3> axisEnds{};
    int loupeClicks = 0;
    int reaimed = 0;
    std::pair<int, int> lensWidths;
};

// Pointer events delivered through the window as the window system delivers them, so the
// widget under the pointer gets them, with enter and leave; positions in `w`'s pixels.
void pointerTo(QWidget *w, QPoint pos) {
    QTest::mouseMove(w->window()->windowHandle(), w->mapTo(w->window(), pos));
}

void clickAt(QWidget *w, QPoint pos) {
    QWindow *window = w->window()->windowHandle();
    const QPoint at = w->mapTo(w->window(), pos);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
}

// The screen pixel of the shown picture that shows a picture position, as a user aims at it.
QPoint shownPixel(const PictureView *view, QPointF p) {
    const QRect area = view->contentsRect();
    const QSize pixels = view->pixelSize();
    return QPoint(area.left() + int(std::floor(p.x() * area.width() / pixels.width())),
                  area.top() + int(std::floor(p.y() * area.height() / pixels.height())));
}

// Twips of the main frame to picture pixels, along x or along y.
double pictureX(const PictureView *view, double twips) {
    const QRect area = view->contentsRect();
    return ((twips - qm::twips::left(view)) / qm::twips::perPixel(view) - area.left()) *
           view->pixelSize().width() / area.width();
}
double pictureY(const PictureView *view, double twips) {
    const QRect area = view->contentsRect();
    return ((twips - qm::twips::top(view)) / qm::twips::perPixel(view) - area.top()) *
           view->pixelSize().height() / area.height();
}

void typeInto(QLineEdit *box, const QString &text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    if (box->text() != text)
        std::fprintf(stderr, "%s holds \"%s\", not \"%s\"\n", qPrintable(box->objectName()),
                     qPrintable(box->text()), qPrintable(text));
}

// The (x, y) lines of the point list.
QList<QPointF> listedPoints(const QPlainTextEdit *list) {
    QList<QPointF> points;
    const QLocale locale;
    auto number = [&](QString text) {
        text = text.trimmed();
        bool ok = false;
        const double v = locale.toDouble(text, &ok);
        return ok ? v : text.toDouble();
    };
    for (const QString &line : list->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() >= 2)
            points << QPointF(number(cols[0]), number(cols[1]));
    }
    return points;
}

// The started main window with a chart loaded and the controls the measurement drives.
class ChartWindow {
public:
    explicit ChartWindow(const Chart &chart) : m_chart(chart) {
        m_f.form->BildInImgBildEinfügen(chart.path);
        QApplication::processEvents();
        m_view = m_f.c.imgBild;
        m_frmAchsen = find<QGroupBox>("frmAchsen");
        for (const char *name :
             {"txtStartX", "txtEndeX", "txtStartY", "txtEndeY", "txtFormatX", "txtFormatY"})
            m_boxes << find<QLineEdit>(name);
        // The loupe window is made when first switched on.
        QTest::keyClick(m_f.form.get(), Qt::Key_F6);
        QTest::keyClick(m_f.form.get(), Qt::Key_F6);
        m_loupe = find<frmLoupe>("frmLoupe");
        m_lens = m_loupe ? m_loupe->findChild<LoupeView *>(QStringLiteral("picLoupe")) : nullptr;
        m_snap = m_loupe ? m_loupe->findChild<QCheckBox *>(QStringLiteral("chkSnap")) : nullptr;
    }

    int loupeClicks() const { return m_loupeClicks; }
    int reaimed() const { return m_reaimed; }
    // The narrowest and widest the loupe's view was at a click.
    std::pair<int, int> lensWidths() const { return m_lensWidths; }

    bool ready() const {
        return m_view && m_view->pixelSize() == m_chart.size && m_frmAchsen &&
               !m_boxes.contains(nullptr) && m_lens && m_lens->magnification() == kMagnification &&
               m_snap && m_f.c.txtCoords && m_f.c.txtErg;
    }

    // Lays the axes by two clicks at the axis-end dots, types the axis values on the first run,
    // appends every data marker and gives the errors in picture pixels.
    void run(Method method, Result &result) {
        const int m = int(method);
        if (method != Method::Plain && !m_loupe->isVisible())
            QTest::keyClick(m_f.form.get(), Qt::Key_F6);
        if (m_snap->isChecked() != (method == Method::Snap))
            // On the box itself: the row is wider than the box and its caption.
            QTest::mouseClick(m_snap, Qt::LeftButton, Qt::NoModifier,
                              QPoint(m_snap->height() / 2, m_snap->height() / 2));
        if ((method != Method::Plain) != m_loupe->isVisible() ||
            m_snap->isChecked() != (method == Method::Snap))
            std::fprintf(stderr, "the loupe or its snapping did not switch\n");

        // The first click is the top end of the Y axis, the second the right end of the X axis.
        m_f.c.txtCoords->setFocus();
        QTest::keyClick(m_f.c.txtCoords, Qt::Key_A);
        if (!m_frmAchsen->isVisible())
            std::fprintf(stderr, "A did not switch the two-click mode on\n");
        const QPointF yEnd = m_chart.centres[0], xEnd = m_chart.centres[1];
        point(method, yEnd);
        point(method, xEnd);
        if (m_frmAchsen->isVisible())
            std::fprintf(stderr, "the two clicks did not end the two-click mode\n");
        const qm::AxisPositions a = qm::axisPositions(m_f.form->markers());
        result.axisEnds[m] = std::max({std::abs(pictureX(m_view, a.originX) - yEnd.x()),
                                       std::abs(pictureY(m_view, a.tickY) - yEnd.y()),
                                       std::abs(pictureX(m_view, a.tickX) - xEnd.x()),
                                       std::abs(pictureY(m_view, a.originY) - xEnd.y())});

        if (!m_typed) {
            // The axis values are the axis ends' own picture coordinates, so the readout is in
            // picture pixels; six decimals keep the output's rounding out of the way.
            auto text = [](double v) { return QString::number(v, 'f', 6); };
            typeInto(m_boxes[0], text(yEnd.x()));
            typeInto(m_boxes[1], text(xEnd.x()));
            typeInto(m_boxes[2], text(xEnd.y()));
            typeInto(m_boxes[3], text(yEnd.y()));
            typeInto(m_boxes[4], QStringLiteral("0.000000"));
            typeInto(m_boxes[5], QStringLiteral("0.000000"));
            m_typed = true;
        }

        // Each marker's click must append exactly one line, the readout where it landed.
        int missed = 0;
        for (qsizetype i = 2; i < m_chart.centres.size(); ++i) {
            const int before = m_f.c.txtErg->blockCount();
            point(method, m_chart.centres[i]);
            const QList<QPointF> listed = listedPoints(m_f.c.txtErg);
            if (m_f.c.txtErg->blockCount() == before + 1 && !listed.isEmpty())
                result.points[m].values << distance(listed.last(), m_chart.centres[i]);
            else
                ++missed;
        }
        if (missed)
            std::fprintf(stderr, "%d clicks appended no single point\n", missed);
    }

private:
    template <class T> T *find(const char *name) const {
        return m_f.form->findChild<T *>(QString::fromLatin1(name));
    }

    // One click at a marker by the method: a press on the shown picture, or through the loupe.
    void point(Method method, QPointF truth) {
        const QPoint over = shownPixel(m_view, truth);
        if (method == Method::Plain) {
            clickAt(m_view, over);
            return;
        }
        // The pointer over the marker on the shown picture: the loupe follows it.
        pointerTo(m_view, over);
        if (m_loupe->pointerInside())
            std::fprintf(stderr, "the loupe missed the pointer's leaving; it does not follow\n");
        // The marker beyond the loupe's view: arrow keys in the loupe bring it in, one picture
        // pixel a press.
        for (int axis = 0; axis < 2; ++axis) {
            const int side = axis ? m_lens->height() : m_lens->width();
            const double reach = side / (2.0 * kMagnification) - 5;
            const QPointF centre = m_loupe->centre();
            const double off = axis ? truth.y() - centre.y() : truth.x() - centre.x();
            const int presses = std::abs(off) > reach ? int(std::lround(off)) : 0;
            const Qt::Key key = axis ? (presses > 0 ? Qt::Key_Down : Qt::Key_Up)
                                     : (presses > 0 ? Qt::Key_Right : Qt::Key_Left);
            for (int i = 0; i < std::abs(presses); ++i)
                QTest::keyClick(m_lens, key);
        }
        // A user waits for the sharp pixels before aiming.
        QElapsedTimer waited;
        waited.start();
        while (!m_loupe->showsOwnPixels() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The user aims at the true centre: the loupe's screen pixel that shows it. Should the
        // view move under the pointer, the user aims again at what it shows then.
        auto aimed = [&] {
            const QPointF at = m_lens->toWidget(truth);
            return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
        };
        QPoint at = aimed();
        pointerTo(m_lens, at);
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            const QPoint again = aimed();
            if (again == at)
                break;
            ++m_reaimed;
            at = again;
            pointerTo(m_lens, at);
        }
        ++m_loupeClicks;
        m_lensWidths.first = std::min(m_lensWidths.first, m_lens->width());
        m_lensWidths.second = std::max(m_lensWidths.second, m_lens->width());
        clickAt(m_lens, at);
    }

    bench::StartedForm m_f;
    const Chart &m_chart;
    PictureView *m_view = nullptr;
    QGroupBox *m_frmAchsen = nullptr;
    QList<QLineEdit *> m_boxes;
    frmLoupe *m_loupe = nullptr;
    LoupeView *m_lens = nullptr;
    QCheckBox *m_snap = nullptr;
    bool m_typed = false;
    int m_loupeClicks = 0;
    int m_reaimed = 0; // loupe clicks before which the view moved under the resting pointer
    std::pair<int, int> m_lensWidths{INT_MAX, 0};
};

Result measure(const Chart &chart) {
    Result result;
    ChartWindow window(chart);
    if (!window.ready()) {
        std::fprintf(stderr, "the main window did not show %s\n", qPrintable(chart.path));
        return result;
    }
    for (const Method method : {Method::Plain, Method::Loupe, Method::Snap})
        window.run(method, result);
    result.measured = true;
    result.loupeClicks = window.loupeClicks();
    result.reaimed = window.reaimed();
    result.lensWidths = window.lensWidths();
    return result;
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
        results[i] = measure(chart);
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
        for (const Errors &e : r.points)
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
