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

// The shown copy `shown` of a picture of `pictureSize` pixels (the copy may be reduced) turned
// back by `degrees` as LevelTurn has it, in the copy's size and format class (opaque or not).
// A reduced copy is turned from its own pixels: at its scale the picture's own pixels add
// nothing, and reading them all again would take far longer than the copy's few. Rows are
// shared among the machine's cores. `shown` itself for 0.
QImage turnShownCopy(const QImage &shown, QSize pictureSize, double degrees, QRgb background);

// The picture levelled by `degrees`: the shown copy turned, and the full-resolution pixels as
// a TurnedSource (none when the shown copy is the picture itself, as loaded). `picture` itself
// for 0.
LoadedPicture levelPicture(const LoadedPicture &picture, double degrees);

} // namespace qm
