#pragma once

#include "picture/loaded_picture.h"

#include <QImage>
#include <QRgb>
#include <QSize>

// A loaded picture shown levelled: its shown copy turned, its full-resolution pixels turned
// region by region.
namespace qm {

// The picture's background: per channel, the median of the pixels along its edges (two
// pixels deep), where a chart has its paper. Not premultiplied.
QRgb backgroundColour(const QImage &image);

// The size of a turned shown copy: `shown`, or where that is larger than `screen` (the most
// pixels the window can show) both ways, the smallest size of its proportions that covers
// `screen`, as the loader reduces a picture. `shown` for an empty `screen`.
QSize turnedCopySize(QSize shown, QSize screen);

// The shown copy `shown` of a picture of `pictureSize` pixels (the copy may be reduced) turned
// back by `degrees` as LevelTurn has it, in turnedCopySize(shown, screen) and the copy's format
// class (opaque or not). A reduced copy is turned from its own pixels: at its scale the
// picture's own pixels add nothing, and reading them all again would take far longer than the
// copy's few. A copy larger than the screen needs (a large JPEG decoded at a quarter) comes
// out smaller, so turning it costs what the screen shows. Rows are shared among the machine's
// cores. `shown` itself for 0.
QImage turnShownCopy(const QImage &shown, QSize pictureSize, double degrees, QRgb background,
                     QSize screen = QSize());

// The picture levelled by `degrees`: the shown copy turned (no larger than `screen` needs),
// and the full-resolution pixels as a TurnedSource. `picture` itself for 0.
LoadedPicture levelPicture(const LoadedPicture &picture, double degrees, QSize screen = QSize());

} // namespace qm
