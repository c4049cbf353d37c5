#include "common/ui/twips.h"

#include <QHash>
#include <QWidget>
#include <cmath>

namespace qm::twips {
namespace {

struct Stored {
    TwipsRect r;
    QRect pixels; // the geometry derived from r; if the widget moved otherwise, r is stale
};

// Every pointer move reads several rectangles; a table by widget is far cheaper than a dynamic
// property, whose lookup first searches the whole meta-object by name.
QHash<const QWidget *, Stored> &storedRects() {
    // Never destroyed: a widget that outlives static destruction still finds it.
    static auto *table = new QHash<const QWidget *, Stored>;
    return *table;
}

void store(QWidget *w, const Stored &s) {
    auto &table = storedRects();
    const auto it = table.find(w);
    if (it != table.end()) {
        *it = s;
        return;
    }
    table.insert(w, s);
    QObject::connect(w, &QObject::destroyed, [w] { storedRects().remove(w); });
}

} // namespace

double perPixel(const QWidget *w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

int toPixels(const QWidget *w, double twipsValue) {
    const double px = twipsValue / perPixel(w);
    if (!std::isfinite(px))
        return 0;
    return static_cast<int>(std::lround(std::clamp(px, -1.0e7, 1.0e7)));
}

TwipsRect rect(const QWidget *w) {
    const auto &table = storedRects();
    const auto it = table.constFind(w);
    if (it != table.constEnd() && it->pixels == w->geometry())
        return it->r;
    const double pp = perPixel(w);
    const QRect g = w->geometry();
    return {static_cast<float>(g.x() * pp), static_cast<float>(g.y() * pp),
            static_cast<float>(g.width() * pp), static_cast<float>(g.height() * pp)};
}

float left(const QWidget *w) {
    return rect(w).left;
}
float top(const QWidget *w) {
    return rect(w).top;
}
float width(const QWidget *w) {
    return rect(w).width;
}
float height(const QWidget *w) {
    return rect(w).height;
}

bool setRect(QWidget *w, const TwipsRect &r) {
    if (!(r.width >= 0) || !(r.height >= 0) || !std::isfinite(r.left) || !std::isfinite(r.top) ||
        !std::isfinite(r.width) || !std::isfinite(r.height))
        return false;
    // Edges are rounded, not sizes, so adjoining controls stay adjoining.
    const int x = toPixels(w, r.left);
    const int y = toPixels(w, r.top);
    const int right = toPixels(w, static_cast<double>(r.left) + r.width);
    const int bottom = toPixels(w, static_cast<double>(r.top) + r.height);
    const QRect pixels(x, y, std::max(0, right - x), std::max(0, bottom - y));
    w->setGeometry(pixels);
    store(w, Stored{r, w->geometry()});
    return true;
}

namespace {
// One property of the rectangle changed, the others as they stand.
bool setOne(QWidget *w, float TwipsRect::*field, float v) {
    TwipsRect r = rect(w);
    r.*field = v;
    return setRect(w, r);
}
} // namespace

bool setLeft(QWidget *w, float v) {
    return setOne(w, &TwipsRect::left, v);
}
bool setTop(QWidget *w, float v) {
    return setOne(w, &TwipsRect::top, v);
}
bool setWidth(QWidget *w, float v) {
    return setOne(w, &TwipsRect::width, v);
}
bool setHeight(QWidget *w, float v) {
    return setOne(w, &TwipsRect::height, v);
}

} // namespace qm::twips

namespace qm::twips {

void setRectIfChanged(QWidget *w, const TwipsRect &r) {
    const TwipsRect now = rect(w);
    if (now.left == r.left && now.top == r.top && now.width == r.width && now.height == r.height)
        return;
    if (setRect(w, r))
        return;
    // A value the control refuses is skipped; the others still apply.
    setLeft(w, r.left);
    setTop(w, r.top);
    setWidth(w, r.width);
    setHeight(w, r.height);
}

} // namespace qm::twips
