#include "chart_window.h"

#include "app/key_sink_edit.h"
#include "app/picture_view.h"
#include "calibration/calibration.h"
#include "common/ui/twips.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double Errors::median() const {
    return bench::median(values);
}

double Errors::worst() const {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

namespace {

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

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

} // namespace

template <class T> T *ChartWindow::find(const char *name) const {
    return m_f.form->findChild<T *>(QString::fromLatin1(name));
}

ChartWindow::ChartWindow(const Chart &chart, int waitMs) : m_chart(chart) {
    m_f.form->BildOderQLMLaden(chart.path);
    QApplication::processEvents();
    m_view = m_f.c.imgBild;
    QElapsedTimer waited;
    waited.start();
    while (m_view && m_view->pixelSize().isEmpty() && waited.elapsed() < waitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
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

QSize ChartWindow::pixelSize() const {
    return m_view ? m_view->pixelSize() : QSize();
}

bool ChartWindow::ready() const {
    return m_view && !m_view->pixelSize().isEmpty() &&
           (m_chart.size.isEmpty() || m_view->pixelSize() == m_chart.size) && m_frmAchsen &&
           !m_boxes.contains(nullptr) && m_lens && m_lens->magnification() == kMagnification &&
           m_snap && m_f.c.txtCoords && m_f.c.txtErg;
}

void ChartWindow::setLoupe(bool shown, bool snapping) {
    if (m_loupe->isVisible() != shown)
        QTest::keyClick(m_f.form.get(), Qt::Key_F6);
    if (m_snap->isChecked() != snapping)
        // On the box itself: the row is wider than the box and its caption.
        QTest::mouseClick(m_snap, Qt::LeftButton, Qt::NoModifier,
                          QPoint(m_snap->height() / 2, m_snap->height() / 2));
    if (m_loupe->isVisible() != shown || m_snap->isChecked() != snapping)
        std::fprintf(stderr, "the loupe or its snapping did not switch\n");
}

void ChartWindow::run(Method method, Result &result) {
    const int m = int(method);
    setLoupe(method != Method::Plain, method == Method::Snap);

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

double ChartWindow::levelAutomatically() {
    if (QAction *level = find<QAction>("mnuLevelAuto"))
        level->trigger();
    else
        std::fprintf(stderr, "no menu entry mnuLevelAuto\n");
    QApplication::processEvents();
    return m_f.form->levelAngle();
}

double ChartWindow::levelByLoupeClicks(QPointF a, QPointF b) {
    setLoupe(true, false);
    if (QAction *level = find<QAction>("mnuLevel"))
        level->trigger();
    else
        std::fprintf(stderr, "no menu entry mnuLevel\n");
    point(Method::Loupe, a);
    point(Method::Loupe, b);
    QApplication::processEvents();
    return m_f.form->levelAngle();
}

void ChartWindow::point(Method method, QPointF truth) {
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
    // The user aims at the true centre, or where the aim puts it: the loupe's screen pixel that
    // shows it. Should the view move under the pointer, the user aims again at what it shows then.
    const QPointF target = m_aim ? m_aim(truth) : truth;
    auto aimed = [&] {
        const QPointF at = m_lens->toWidget(target);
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

Result measureChart(const Chart &chart, std::initializer_list<Method> methods) {
    Result result;
    ChartWindow window(chart);
    if (!window.ready()) {
        std::fprintf(stderr, "the main window did not show %s (it shows %dx%d pixels)\n",
                     qPrintable(chart.path), window.pixelSize().width(),
                     window.pixelSize().height());
        return result;
    }
    for (const Method method : methods)
        window.run(method, result);
    result.measured = true;
    result.loupeClicks = window.loupeClicks();
    result.reaimed = window.reaimed();
    result.lensWidths = window.lensWidths();
    return result;
}

} // namespace bench
