/*
 * Drives the main form's Extract window the way a user would and checks what it lists against the
 * known drawn geometry. Mouse events are given in picture pixels and turned into twips by twipsOf
 * before they reach a view. Each test builds its own chart and StartedForm, then opens the window
 * with the E key on txtCoords, which also takes the L and Ctrl+Z keys. The listed text is parsed
 * back into value pairs. windowMapping then rebuilds the form's calibration from its controls, so
 * each listed pair can be mapped back to picture pixels and measured against the true marker
 * centres or curve. The settings tests construct frmExtract directly with a settings file path and
 * read that file back.
 */
#include "form_fixture.h"
#include "window_values.h"

#include "app/picture_view.h"
#include "calibration/plot_mapping.h"
#include "common/ui/twips.h"
#include "extract_window/frm_extract.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_view.h"
#include "tests/support/curve_charts.h"
#include "tests/support/drawn_markers.h"

#include <QDoubleSpinBox>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <random>

namespace tw = qm::twips;
using window_values::twipsOf;

namespace {

// The window's mapping from picture positions to values, made from its controls as they stand.
qm::PlotMapping windowMapping(const StartedForm &f) {
    // Every input is read from the controls at the moment of the call, so a mapping taken before
    // the form changes describes the old state; tests call this again after each change.
    qm::WindowCalibration w;
    w.markers = f->markers();
    w.axes = {f.c.txtStartX->text(), f.c.txtEndeX->text(), f.c.txtStartY->text(),
              f.c.txtEndeY->text()};
    w.logX = f.c.chkLogX->isChecked();
    w.logY = f.c.chkLogY->isChecked();
    // The widget's rectangle in twips, with the placement's drawn area and pixel size, tells
    // fromWindow where the picture sits inside the widget and at what scale.
    w.picture = tw::rect(f.c.imgBild);
    const qm::PicturePlacement placement = f.c.imgBild->placement();
    w.drawn = placement.area();
    w.pixels = placement.pixels();
    return qm::PlotMapping::fromWindow(w);
}

// The rectangle the axis markers span, picture pixels.
QRectF axesArea(const qm::PlotMapping &m) {
    // The corners pair X's p0 with Y's p1 and X's p1 with Y's p0; normalized() makes width and
    // height positive whichever way the markers lie. X markers at 100 and 900 with Y markers at
    // 600 and 100 give the rectangle from (100, 100) to (900, 600).
    return QRectF(QPointF(m.xAxis().p0, m.yAxis().p1), QPointF(m.xAxis().p1, m.yAxis().p0))
        .normalized();
}

QStringList listLines(const StartedForm &f) {
    // SkipEmptyParts drops the empty piece after a trailing newline, so "1\t2\n3\t4\n" counts as 2
    // lines, one per listed point.
    return f.c.txtErg->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The listed value pairs from line `from` on.
std::vector<qm::PlotValue> listedValues(const StartedForm &f, qsizetype from = 0) {
    std::vector<qm::PlotValue> values;
    const QStringList lines = listLines(f);
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char('\t'));
        values.push_back({cols.value(0).toDouble(), cols.value(1).trimmed().toDouble()});
    }
    return values;
}

// Moves carry no changed button, while presses and releases name the left one; `held` is the
// button state during the event, which is what lets a move count as a drag.
void mouse(PictureView *view, QEvent::Type type, QPointF picturePoint, Qt::MouseButtons held) {
    const QPointF t = twipsOf(view, picturePoint);
    sendMouse(view, type, float(t.x()), float(t.y()),
              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held);
}

// The move comes first so the view sees the pointer at the spot before the press, as it would with
// a real mouse; the release holds no button.
void press(PictureView *view, QPointF picturePoint) {
    mouse(view, QEvent::MouseMove, picturePoint, Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, picturePoint, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, picturePoint, Qt::NoButton);
}

// The move through the midpoint with the button held lets the view see motion during the drag
// rather than a single jump from press to release.
void drag(PictureView *view, QPointF from, QPointF to) {
    mouse(view, QEvent::MouseMove, from, Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A click in the loupe's middle after the pointer went to `picturePoint` on imgBild.
void pressInLoupe(const StartedForm &f, QPointF picturePoint) {
    mouse(f.c.imgBild, QEvent::MouseMove, picturePoint, Qt::NoButton);
    auto *loupe = f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
    QVERIFY(loupe && loupe->isVisible());
    QWidget *lens = loupe->findChild<QWidget *>(QStringLiteral("picLoupe"));
    QVERIFY(lens);
    // The lens's middle is given in twips at 15 per pixel. width / 2 is integer division, so a 201
    // pixel lens gives 100 pixels and 1500 twips.
    const float x = lens->width() / 2 * 15.0f, y = lens->height() / 2 * 15.0f;
    sendMouse(lens, QEvent::MouseMove, x, y);
    sendMouse(lens, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    sendMouse(lens, QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    // The Leave event ends the hover over the lens, as a user moving the pointer away would.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lens, &leave);
}

// The E key reaches the form through txtCoords, the picture's keyboard. The result is null when no
// window was made, so each caller checks it.
frmExtract *openExtract(const StartedForm &f) {
    f.c.txtCoords->setFocus();
    QTest::keyClick(f.c.txtCoords, Qt::Key_E);
    auto *w = f->findChild<frmExtract *>(QStringLiteral("frmExtract"));
    if (w && !QTest::qWaitForWindowExposed(w))
        qWarning("Extract window was not exposed");
    return w;
}

// Looks up a child by object name; it is null when no child of that name and type exists.
template <class W> W *control(QWidget *window, const char *name) {
    return window->findChild<W *>(QLatin1String(name));
}

// A click on a radio button's round box, where a user clicks it.
void choose(QWidget *window, const char *name) {
    auto *b = control<QRadioButton>(window, name);
    QVERIFY(b);
    // A click at x = 8, halfway down, lands on the indicator rather than the label text. It goes
    // through the button's own hit test, which setChecked would bypass.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QVERIFY(b->isChecked());
}

// Red discs 7 pixels across at sub-pixel centres on a grey grid, with blue discs between them
// that are another series; the red centres.
struct MarkerChart {
    // The folder is declared first so it exists before path is taken from it; the PNG goes away
    // with the chart.
    QTemporaryDir dir;
    QString path;
    std::vector<QPointF> red;
    std::vector<QPointF> blue;
    MarkerChart() {
        // The grid lines lie at x = 50, 150, … 950 and y = 50, 150, … 650.
        QImage image(QSize(1000, 700), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setPen(QPen(QColor(190, 190, 190), 1));
            for (int x = 50; x < 1000; x += 100)
                p.drawLine(x, 0, x, 699);
            for (int y = 50; y < 700; y += 100)
                p.drawLine(0, y, 999, y);
        }
        // The fixed seed 7 gives the same sub-pixel offsets on every run, so failures repeat.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> part(0, 1);
        // 12 columns of 8 give 96 red and 96 blue discs. Red centres are 40 + 80·i and 30 + 85·j
        // plus up to one pixel, so the first is near (40, 30) and the last near (920, 625). Each
        // blue disc sits 37 to the right and 41 below its red one.
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 8; ++j) {
                const QPointF c(40 + i * 80 + part(random), 30 + j * 85 + part(random));
                // The point drawMarker returns is what gets stored as the truth that listed points
                // are measured against.
                red.push_back(
                    drawn::drawMarker(image, drawn::Kind::Disc, c, 7, QColor(210, 20, 20)));
                blue.push_back(drawn::drawMarker(image, drawn::Kind::Disc, c + QPointF(37, 41), 7,
                                                 QColor(20, 40, 200)));
            }
        path = dir.filePath(QStringLiteral("markers.png"));
        if (!image.save(path))
            qWarning("chart not saved");
    }
};

// The red marker nearest the middle of the axes' rectangle.
QPointF middleMarker(const StartedForm &f, const MarkerChart &chart) {
    const QPointF middle = axesArea(windowMapping(f)).center();
    // min_element keeps the first of equally near markers, so ties resolve by their order in red.
    return *std::min_element(chart.red.begin(), chart.red.end(), [&](QPointF a, QPointF b) {
        return std::hypot(a.x() - middle.x(), a.y() - middle.y()) <
               std::hypot(b.x() - middle.x(), b.y() - middle.y());
    });
}

// White paper inside the axes' rectangle, away from every marker and grid line.
QPointF blankInside(const StartedForm &f, const MarkerChart &chart) {
    const QRectF area = axesArea(windowMapping(f));
    // The centre is the answer when the area is too small for the loops to run. A bestRoom of -1
    // lets the first scanned point win, since room is never negative.
    QPointF best = area.center();
    double bestRoom = -1;
    // The scan runs in 2 pixel steps and stays 10 pixels inside each edge.
    for (double x = area.left() + 10; x < area.right() - 10; x += 2)
        for (double y = area.top() + 10; y < area.bottom() - 10; y += 2) {
            double room = std::min(std::abs(std::fmod(x + 50, 100.0) - 50),
                                   std::abs(std::fmod(y + 50, 100.0) - 50));
            // Every red and blue centre can lower room to its distance from (x, y), so room ends
            // no larger than the distance to the nearest disc.
            for (const std::vector<QPointF> *series : {&chart.red, &chart.blue})
                for (const QPointF &m : *series)
                    room = std::min(room, std::hypot(m.x() - x, m.y() - y));
            if (room > bestRoom) {
                bestRoom = room;
                best = QPointF(x, y);
            }
        }
    return best;
}

struct Errors {
    double median = 0;
    double worst = 0;
};

// The vector is taken by value, so sorting does not reorder the caller's errors.
Errors errorsOf(std::vector<double> e) {
    // With nothing measured, both results are 1e9, which fails any tolerance check instead of
    // passing vacuously.
    if (e.empty())
        return {1e9, 1e9};
    std::sort(e.begin(), e.end());
    // For an even count this takes the upper middle: four errors give index 2.
    return {e[e.size() / 2], e.back()};
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Eight decimals keep the rounding of listed values well below the sub-pixel errors the tests
// allow.
void precise(const StartedForm &f) {
    f.c.txtFormatX->setText(QStringLiteral("0.00000000"));
    f.c.txtFormatY->setText(QStringLiteral("0.00000000"));
}

} // namespace

// The Extract window in the main window: all markers of a series and a followed curve through
// real clicks, checked against the drawn truth mapped through the window's calibration; taken
// back, thinned by a box, its settings kept.
class TestExtractWindow : public QObject {
    Q_OBJECT

private slots:
    void markersAreListedInXOrder_data() {
        QTest::addColumn<bool>("throughLoupe");
        QTest::newRow("click on the picture") << false;
        QTest::newRow("click in the loupe") << true;
    }
    void markersAreListedInXOrder() {
        QFETCH(bool, throughLoupe);
        const MarkerChart chart;
        StartedForm f(chart.path);
        precise(f);
        // One point clicked by hand before: it stays through the undo.
        press(f.c.imgBild, QPointF(5, 5));
        const QString before = f.c.txtErg->toPlainText();
        const QString statisticsBefore = f.c.txtAvg->toPlainText();
        QCOMPARE(listLines(f).size(), 1);

        frmExtract *w = openExtract(f);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(control<QRadioButton>(w, "optExtractMarkers")->isChecked());
        if (throughLoupe) {
            // L through the picture's keyboard shows the loupe used by the next click.
            QTest::keyClick(f.c.txtCoords, Qt::Key_L);
            // The click lands 1.5 and 1 pixels off the marker's centre; the found point must still
            // be the centre.
            pressInLoupe(f, middleMarker(f, chart) + QPointF(1.5, 1));
        } else {
            press(f.c.imgBild, middleMarker(f, chart) + QPointF(1.5, 1));
        }
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));

        // Only the red markers inside the axes' rectangle, each once, in the order of X.
        const qm::PlotMapping mapping = windowMapping(f);
        const QRectF area = axesArea(mapping);
        QVERIFY2(area.width() > 150 && area.height() > 150,
                 qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
        const std::vector<qm::PlotValue> listed = listedValues(f, 1);
        std::vector<double> errors;
        std::vector<bool> found(chart.red.size(), false);
        for (size_t i = 0; i < listed.size(); ++i) {
            if (i > 0)
                QVERIFY(listed[i].x >= listed[i - 1].x);
            const QPointF at = *mapping.picture(listed[i]);
            const auto nearest =
                std::min_element(chart.red.begin(), chart.red.end(), [&](QPointF a, QPointF b) {
                    return distance(a, at) < distance(b, at);
                });
            // Within one pixel of a red centre rules out points taken from blue discs or grid
            // lines.
            QVERIFY2(distance(*nearest, at) < 1,
                     qPrintable(QStringLiteral("stray point at %1, %2").arg(at.x()).arg(at.y())));
            QVERIFY(area.adjusted(-5, -5, 5, 5).contains(*nearest));
            const size_t k = size_t(nearest - chart.red.begin());
            QVERIFY2(!found[k], "a marker listed twice");
            found[k] = true;
            errors.push_back(distance(*nearest, at));
        }
        // Only markers at least 5 pixels inside the rectangle must be found. Those in the 5 pixel
        // band on either side of its edge may go either way, matching the -5 margin allowed above.
        for (size_t k = 0; k < chart.red.size(); ++k)
            if (area.adjusted(5, 5, -5, -5).contains(chart.red[k]))
                QVERIFY2(found[k], qPrintable(QStringLiteral("marker %1 missed").arg(k)));
        const Errors e = errorsOf(errors);
        QVERIFY2(e.median <= 0.03 && e.worst <= 0.08,
                 qPrintable(QStringLiteral("median %1, worst %2").arg(e.median).arg(e.worst)));
        // Rings on the picture and in the loupe at the found points.
        QCOMPARE(f.c.imgBild->rings().size(), listed.size());
        if (throughLoupe) {
            const auto *lens = f->findChild<LoupeView *>(QStringLiteral("picLoupe"));
            QVERIFY(lens);
            QCOMPARE(lens->rings().size(), listed.size());
        }
        QVERIFY(w->status().contains(QString::number(listed.size())));
        // The statistics take in the block.
        QVERIFY(f.c.txtAvg->toPlainText() != statisticsBefore);

        // Ctrl+Z with the picture's keyboard takes the block back, once.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.c.txtErg->toPlainText(), before);
        QCOMPARE(f.c.txtAvg->toPlainText(), statisticsBefore);
        QVERIFY(f.c.imgBild->rings().empty());
        if (throughLoupe)
            QVERIFY(f->findChild<LoupeView *>(QStringLiteral("picLoupe"))->rings().empty());
        // A second Ctrl+Z changes nothing; the hand-clicked point is not part of the undone block.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.c.txtErg->toPlainText(), before);
    }

    void undoLeavesAChangedListAlone() {
        const MarkerChart chart;
        StartedForm f(chart.path);
        frmExtract *w = openExtract(f);
        QVERIFY(w);
        // With the window open, one click on a marker extracts the whole series, hence more than
        // three lines.
        press(f.c.imgBild, middleMarker(f, chart));
        QVERIFY(listLines(f).size() > 3);
        auto *undo = control<QPushButton>(w, "cmdExtractUndo");
        QVERIFY(undo->isEnabled());
        // A point appended by hand after the extraction: the list no longer ends with it.
        f.c.txtCoords->setFocus();
        QTest::keyClick(f.c.txtCoords, Qt::Key_Space);
        const QString changed = f.c.txtErg->toPlainText();
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(f.c.txtErg->toPlainText(), changed);
        // Clearing the list forgets the extraction and its rings.
        QTest::mouseClick(f.c.cmdCls, Qt::LeftButton);
        QVERIFY(f.c.imgBild->rings().empty());
        QVERIFY(!undo->isEnabled());
    }

    void removeInBoxTakesOutOnlyThePointsInside() {
        const MarkerChart chart;
        StartedForm f(chart.path);
        precise(f);
        frmExtract *w = openExtract(f);
        QVERIFY(w);
        // The whole picture is the plot area, dragged.
        QTest::mouseClick(control<QPushButton>(w, "cmdExtractArea"), Qt::LeftButton);
        // The drag spans the whole 1000 × 700 picture, so every red disc lies in the plot area.
        drag(f.c.imgBild, QPointF(1, 1), QPointF(998, 698));
        QVERIFY(control<QPushButton>(w, "cmdExtractAreaAxes")->isEnabled());
        // One click lists all 96 red markers, and this test checks for exactly that many lines.
        press(f.c.imgBild, chart.red[0]);
        QCOMPARE(listLines(f).size(), qsizetype(chart.red.size()));
        const std::vector<qm::PlotValue> all = listedValues(f);

        // A box around the first column of markers: those go, the others stay in order.
        QTest::mouseClick(control<QPushButton>(w, "cmdExtractRemove"), Qt::LeftButton);
        // The box runs from x = 20 to 70, taking only the first red column (x ≈ 40–41) and none of
        // the blue discs (x ≈ 77 and beyond). From y = 10 to 690 it holds all 8 rows, so exactly 8
        // points go.
        drag(f.c.imgBild, QPointF(20, 10), QPointF(70, 690));
        const qm::PlotMapping mapping = windowMapping(f);
        std::vector<qm::PlotValue> expected;
        for (const qm::PlotValue &v : all) {
            const QPointF p = *mapping.picture(v);
            if (!QRectF(QPointF(20, 10), QPointF(70, 690)).contains(p))
                expected.push_back(v);
        }
        QCOMPARE(expected.size(), all.size() - 8);
        const std::vector<qm::PlotValue> left = listedValues(f);
        QCOMPARE(left.size(), expected.size());
        for (size_t i = 0; i < left.size(); ++i)
            QVERIFY(left[i].x == expected[i].x && left[i].y == expected[i].y);
        QCOMPARE(f.c.imgBild->rings().size(), expected.size());
        // Undo takes back what is left of the extraction.
        QTest::mouseClick(control<QPushButton>(w, "cmdExtractUndo"), Qt::LeftButton);
        // Nothing was listed before the extraction, so undoing it leaves the list empty.
        QVERIFY(listLines(f).isEmpty());
    }

    void noMarkerOrCurveSaysSo_data() {
        QTest::addColumn<bool>("line");
        QTest::newRow("markers") << false;
        QTest::newRow("line") << true;
    }
    void noMarkerOrCurveSaysSo() {
        QFETCH(bool, line);
        const MarkerChart chart;
        StartedForm f(chart.path);
        frmExtract *w = openExtract(f);
        QVERIFY(w);
        if (line)
            choose(w, "optExtractLine");
        // A click on blank paper lists nothing and gives exactly one message.
        press(f.c.imgBild, blankInside(f, chart));
        QVERIFY(listLines(f).isEmpty());
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(
            f.messages[0].contains(line ? QStringLiteral("no curve") : QStringLiteral("no marker")),
            qPrintable(f.messages[0]));
        // A marker beyond the axes' rectangle is outside the plot area, and says so.
        const QRectF area = axesArea(windowMapping(f));
        // The 8 pixel margin keeps markers on the rectangle's edge from counting as outside; the
        // check that follows requires at least one such marker.
        const auto outside = std::find_if(chart.red.begin(), chart.red.end(), [&](QPointF p) {
            return !area.adjusted(-8, -8, 8, 8).contains(p);
        });
        QVERIFY(outside != chart.red.end());
        press(f.c.imgBild, *outside);
        QVERIFY(listLines(f).isEmpty());
        QCOMPARE(f.messages.size(), 2);
        QVERIFY2(f.messages[1].contains(QStringLiteral("outside the plot area")),
                 qPrintable(f.messages[1]));
    }

    void lineIsFollowedFromAClick_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("every"); // 0: by X step
        QTest::newRow("sine, every pixel") << int(charts::Kind::Sine) << 1.0;
        QTest::newRow("sine, X step 0.25") << int(charts::Kind::Sine) << 0.0;
        QTest::newRow("dashed, every 2 pixels") << int(charts::Kind::Dashed) << 2.0;
        QTest::newRow("closed loop, every 2 pixels") << int(charts::Kind::Loop) << 2.0;
    }
    void lineIsFollowedFromAClick() {
        QFETCH(int, kind);
        QFETCH(double, every);
        // The curve is drawn 2 pixels wide on a 1000 × 700 picture.
        const charts::CurveChart chart =
            charts::drawCurveChart(charts::Kind(kind), 2, QSize(1000, 700));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("curve.png"));
        QVERIFY(chart.image.save(path));
        StartedForm f(path);
        precise(f);
        frmExtract *w = openExtract(f);
        QVERIFY(w);
        choose(w, "optExtractLine");
        // Choosing line mode shows the line tolerance, here 48, in the tolerance box.
        QVERIFY(control<QSpinBox>(w, "spnExtractTolerance")->value() == 48);
        if (every > 0) {
            choose(w, "optExtractEvery");
            auto *n = control<QDoubleSpinBox>(w, "spnExtractEvery");
            n->selectAll();
            QTest::keyClicks(n, QString::number(every));
        } else {
            choose(w, "optExtractStep");
            auto *step = control<QLineEdit>(w, "txtExtractStep");
            step->selectAll();
            // The step is typed with a comma; the multiple-of-0.25 check below shows it is read as
            // 0.25.
            QTest::keyClicks(step, QStringLiteral("0,25"));
        }
        // The chart's plot box lies beyond the window's axes: it is dragged as the plot area.
        QTest::mouseClick(control<QPushButton>(w, "cmdExtractArea"), Qt::LeftButton);
        const QRectF box = charts::plotBox(QSize(1000, 700));
        // The drag stays 3 pixels inside the chart's plot box at each corner.
        drag(f.c.imgBild, box.topLeft() + QPointF(3, 3), box.bottomRight() - QPointF(3, 3));
        press(f.c.imgBild, chart.click);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));

        const qm::PlotMapping mapping = windowMapping(f);
        const std::vector<qm::PlotValue> listed = listedValues(f);
        QVERIFY(listed.size() > 100);
        std::vector<QPointF> points;
        for (const qm::PlotValue &v : listed)
            points.push_back(*mapping.picture(v));
        const charts::Measure m = charts::measure(chart, points, every > 0 ? every : 25);
        QVERIFY2(m.median <= 0.02 && m.worst <= 0.15,
                 qPrintable(QStringLiteral("median %1, worst %2").arg(m.median).arg(m.worst)));
        QCOMPARE(m.backwards, 0);
        QCOMPARE(f.c.imgBild->rings().size(), listed.size());
        if (every > 0) {
            // Neighbouring points may lie at most 1.5 times the spacing apart: every 2 pixels
            // allows up to 3.01.
            for (size_t i = 1; i < points.size(); ++i)
                QVERIFY(distance(points[i], points[i - 1]) < every * 1.5 + 0.01);
        } else {
            // X at the step's multiples from the axis' start value, rising.
            for (size_t i = 0; i < listed.size(); ++i) {
                // X = 1.75 gives k = 7 exactly. The 1e-5 allowance covers rounding to eight
                // decimals.
                const double k = listed[i].x / 0.25;
                QVERIFY2(std::abs(k - std::round(k)) < 1e-5,
                         qPrintable(QString::number(listed[i].x)));
                if (i > 0)
                    QVERIFY(listed[i].x > listed[i - 1].x);
            }
        }
        // One Ctrl+Z removes the whole traced block.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(listLines(f).isEmpty());
    }

    void settingsAreKept_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("byStep");
        QTest::newRow("line by step") << int(qm::ExtractSettings::Mode::Line) << true;
        QTest::newRow("markers, every N") << int(qm::ExtractSettings::Mode::Markers) << false;
    }
    void settingsAreKept() {
        QFETCH(int, mode);
        QFETCH(bool, byStep);
        QTemporaryDir dir;
        // The subfolder does not exist yet, so the file can only be read back if saving created
        // it.
        const QString path = dir.filePath(QStringLiteral("quillmeter/extract.txt"));
        qm::ExtractSettings s;
        s.mode = qm::ExtractSettings::Mode(mode);
        s.markerTolerance = 77;
        s.lineTolerance = 33;
        s.gap = 12.5;
        s.byStep = byStep;
        s.step = 0.125;
        s.every = 3.5;
        {
            QWidget owner;
            frmExtract w(&owner, path);
            w.setSettings(s);
        } // closing keeps what was set
        const qm::ExtractSettings read = qm::readExtractSettings(path);
        QCOMPARE(int(read.mode), mode);
        QCOMPARE(read.markerTolerance, 77);
        QCOMPARE(read.lineTolerance, 33);
        QCOMPARE(read.gap, 12.5);
        QCOMPARE(read.byStep, byStep);
        QCOMPARE(read.step, 0.125);
        QCOMPARE(read.every, 3.5);
        // A new window shows them.
        QWidget owner;
        frmExtract again(&owner, path);
        QCOMPARE(control<QRadioButton>(&again, "optExtractLine")->isChecked(),
                 mode == int(qm::ExtractSettings::Mode::Line));
        QCOMPARE(control<QSpinBox>(&again, "spnExtractTolerance")->value(),
                 mode == int(qm::ExtractSettings::Mode::Line) ? 33 : 77);
        QCOMPARE(control<QLineEdit>(&again, "txtExtractStep")->text(), QStringLiteral("0.125"));
    }

    void badSettingLinesKeepTheDefaults() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("extract.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each line is unusable: an unknown mode, tolerances of 0 and 999, a negative gap, a NaN
        // step, an every of 0 and an unknown key. Every field must keep the default of a fresh
        // ExtractSettings, byStep included although the file never names it.
        file.write("mode=circles\nmarkerTolerance=0\nlineTolerance=999\ngap=-3\nstep=nan\n"
                   "every=0\noutput=sometimes\n");
        file.close();
        const qm::ExtractSettings read = qm::readExtractSettings(path);
        const qm::ExtractSettings defaults;
        QCOMPARE(int(read.mode), int(defaults.mode));
        QCOMPARE(read.markerTolerance, defaults.markerTolerance);
        QCOMPARE(read.lineTolerance, defaults.lineTolerance);
        QCOMPARE(read.gap, defaults.gap);
        QCOMPARE(read.step, defaults.step);
        QCOMPARE(read.every, defaults.every);
        QCOMPARE(read.byStep, defaults.byStep);
    }

    void menuEntryAndF7OpenAndClose() {
        const MarkerChart chart;
        StartedForm f(chart.path);
        QAction *entry = f->findChild<QAction *>(QStringLiteral("mnuExtract"));
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F7));
        // The same entry opens the window and, triggered again, hides it.
        entry->trigger();
        auto *w = f->findChild<frmExtract *>(QStringLiteral("frmExtract"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Extract"));
        entry->trigger();
        QVERIFY(!w->isVisible());
        // Hidden, a click appends the point under it again.
        press(f.c.imgBild, chart.red[20]);
        QCOMPARE(listLines(f).size(), 1);
    }

    // After a click on one of its controls the main window's keys the control does not take
    // act as they do in the main window; a control's own keys stay its own.
    void mainWindowKeysFromTheExtractWindow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        // -1 is the value each property must hold after one press of its key.
        QTest::newRow("H") << int(Qt::Key_H) << "HelpModus" << -1;
        QTest::newRow("A") << int(Qt::Key_A) << "AchsenDurchKlick" << -1;
    }
    void mainWindowKeysFromTheExtractWindow() {
        QFETCH(int, key);
        QFETCH(QString, property);
        QFETCH(int, value);
        const MarkerChart chart;
        StartedForm f(chart.path);
        frmExtract *w = openExtract(f);
        QVERIFY(w);
        auto *line = w->findChild<QRadioButton *>(QStringLiteral("optExtractLine"));
        QVERIFY(line);
        line->click();
        // The focus is set on the radio button explicitly so the key goes to a control that has no
        // use for H or A.
        line->setFocus();
        QVERIFY(line->isChecked());
        QTest::keyClick(line, Qt::Key(key));
        QCOMPARE(f->property(property.toLatin1()).toInt(), value);
        // Space stays a control's own: it picks the radio button under the focus.
        auto *markers = w->findChild<QRadioButton *>(QStringLiteral("optExtractMarkers"));
        QVERIFY(markers);
        markers->setFocus();
        QTest::keyClick(markers, Qt::Key_Space);
        QVERIFY(markers->isChecked());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in their
// declared order.
QTEST_MAIN(TestExtractWindow)
#include "tst_extract_window.moc"
