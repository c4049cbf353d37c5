#pragma once

// A started main window driven as a user drives it, with real mouse and key events: a chart
// loaded, the axes laid by two clicks, markers appended by plain clicks or through the loupe,
// and the picture levelled. For the accuracy benchmarks.

#include "bench_support.h"

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <utility>

class frmLoupe;
class LoupeView;
class PictureView;
class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace bench {

// The loupe's magnification the readings are taken at.
inline constexpr int kMagnification = 8;

struct Chart {
    QString path;
    QSize size;             // the picture's pixels; empty to take what the window shows
    QList<QPointF> centres; // axis-end dots first (top of Y, right of X), then the data markers
};

// The three ways of pointing at a marker.
enum class Method { Plain, Loupe, Snap };

struct Errors {
    QList<double> values;
    double median() const;
    double worst() const;
};

double median(QList<double> v);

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

// The started main window with a chart loaded and the controls the measurement drives.
class ChartWindow {
public:
    // Loads the chart and waits (up to `waitMs`) until the window shows it: a PDF page
    // renders in the background.
    explicit ChartWindow(const Chart &chart, int waitMs = 30000);

    int loupeClicks() const { return m_loupeClicks; }
    int reaimed() const { return m_reaimed; }
    // The narrowest and widest the loupe's view was at a click.
    std::pair<int, int> lensWidths() const { return m_lensWidths; }
    QSize pixelSize() const;
    Form1 *form() const { return m_f.form.get(); }

    bool ready() const;

    // Lays the axes by two clicks at the axis-end dots, types the axis values on the first run,
    // appends every data marker and gives the errors in picture pixels.
    void run(Method method, Result &result);

    // Where the user aims through the loupe for a marker whose true centre is at `truth`;
    // without one, at the true centre.
    void setAim(std::function<QPointF(QPointF truth)> aim) { m_aim = std::move(aim); }

    // "Level automatically" from the menu; the level angle afterwards.
    double levelAutomatically();
    // "Level picture" from the menu and two clicks through the loupe at `a` and `b` (picture
    // positions as shown before the clicks); the level angle afterwards.
    double levelByLoupeClicks(QPointF a, QPointF b);

private:
    template <class T> T *find(const char *name) const;
    void setLoupe(bool shown, bool snapping);
    // One click at a position by the method: a press on the shown picture, or through the loupe.
    void point(Method method, QPointF truth);

    StartedForm m_f;
    const Chart &m_chart;
    PictureView *m_view = nullptr;
    QGroupBox *m_frmAchsen = nullptr;
    QList<QLineEdit *> m_boxes;
    frmLoupe *m_loupe = nullptr;
    LoupeView *m_lens = nullptr;
    QCheckBox *m_snap = nullptr;
    std::function<QPointF(QPointF)> m_aim;
    bool m_typed = false;
    int m_loupeClicks = 0;
    int m_reaimed = 0; // loupe clicks before which the view moved under the resting pointer
    std::pair<int, int> m_lensWidths{INT_MAX, 0};
};

// The chart measured in a fresh window by all three methods (`methods` chooses which).
Result measureChart(const Chart &chart, std::initializer_list<Method> methods = {
                                            Method::Plain, Method::Loupe, Method::Snap});

} // namespace bench
