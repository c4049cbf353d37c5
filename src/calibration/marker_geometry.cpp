/*
 * Moves the four axis markers by editing a Markers value in place. The arrow-key and equal-scale
 * rules end in BewegeTick, which first puts the tick on the bar's far end and then lets
 * AchsenLängenAnpassen recompute both bars from the tick centres. The two click helpers and the
 * reset set positions only and call neither.
 */
#include "calibration/marker_geometry.h"

#include "common/numbers.h"

namespace qm {
namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

TwipsRect &bar(Markers &m, Axis axis) {
    return axis == Axis::X ? m.xAchse : m.yAchse;
}

} // namespace

void BewegeTick(Markers &m, Axis axis) {
    if (axis == Axis::X) {
        const TwipsRect &a = m.xAchse;
        // Centres the tick on the bar's right end. For example, a bar with left 1000 and width
        // 2000 and a tick 100 wide gives the tick left 2950.
        m.xTick.left = static_cast<float>(double(a.left) + a.width - 0.5 * m.xTick.width);
        m.xTick.top = static_cast<float>(double(a.top) + 0.5 * a.height - 0.5 * m.xTick.height);
    } else {
        const TwipsRect &a = m.yAchse;
        m.yTick.left = static_cast<float>(double(a.left) + 0.5 * a.width - 0.5 * m.yTick.width);
        // The Y tick's centre lands on the bar's top edge, which is its far end.
        m.yTick.top = static_cast<float>(double(a.top) - 0.5 * m.yTick.height);
    }
    // The tick centres have changed, so the bar lengths are derived again from them.
    AchsenLängenAnpassen(m);
}

void moveAxisByKey(Markers &m, Axis axis, int keyCode, int faktor) {
    TwipsRect &b = bar(m, axis);
    switch (keyCode) {
    case kUp:
        b.top = static_cast<float>(double(b.top) - faktor);
        break;
    case kDown:
        b.top = static_cast<float>(double(b.top) + faktor);
        break;
    case kRight:
        b.left = static_cast<float>(double(b.left) + faktor);
        break;
    case kLeft:
        b.left = static_cast<float>(double(b.left) - faktor);
        break;
    // Any other key leaves the bar in place, but its tick is still moved onto the bar's end.
    default:
        break;
    }
    BewegeTick(m, axis);
}

void CropXGleichY(Markers &m) {
    // Copied unchanged, fractions included.
    m.xAchse.width = m.yAchse.height;
    BewegeTick(m, Axis::X);
}

void CropYGleichX(Markers &m) {
    m.yAchse.height = m.xAchse.width;
    // The Y bar then ends on the centre line of the X bar.
    m.yAchse.top =
        static_cast<float>(double(m.xAchse.top) + half(m.xAchse.height) - m.yAchse.height);
    BewegeTick(m, Axis::Y);
}

void resetToStartPositions(Markers &m, const MarkerStartPositions &start) {
    // The order matches the columns of MarkerStartPositions.
    TwipsRect *order[4] = {&m.xAchse, &m.xTick, &m.yAchse, &m.yTick};
    for (int i = 0; i < 4; ++i) {
        // The qint16 start values widen to float without loss.
        order[i]->top = start[0][i];
        order[i]->left = start[1][i];
    }
}

void firstAxisClick(Markers &m, float x, float y) {
    const int halfYAchse = half(m.yAchse.width);
    m.yTick.top = y;
    m.yAchse.left = x + static_cast<float>(halfYAchse);
    m.yTick.left = x - static_cast<float>(half(m.yTick.width)) + static_cast<float>(halfYAchse);
    m.xAchse.left = x;
}

// The X tick is centred vertically on the clicked y, and the X bar's top is set to that y.
void secondAxisClick(Markers &m, float x, float y) {
    m.xTick.left = x;
    m.xAchse.top = y;
    m.xTick.top = y - static_cast<float>(half(m.xTick.height));
}

} // namespace qm
