#pragma once

#include "picture/full_resolution_source.h"

#include <QImage>
#include <QSize>
#include <memory>

namespace qm {

// A decoded picture as the window shows it, with its own size and pixels.
struct LoadedPicture {
    QImage image;    // what is shown; a large JPEG comes reduced
    QSize pixelSize; // the picture's own size in pixels, from the file
    // The full-resolution pixels; empty while only `image` holds them.
    std::shared_ptr<const FullResolutionSource> full;
};

// Pictures larger than this many bytes decoded are refused rather than allocated; a picture
// shown reduced may keep this much in packed tiles.
inline constexpr int kAllocationLimitMiB = 1024;

// Pictures with more pixels are refused even when their tiles would be small: decoding them
// would keep the window waiting for minutes.
inline constexpr qint64 kMaxMegapixels = 1000;

// Why a picture file gave no picture.
struct PictureRefusal {
    bool tooLarge = false; // else missing, no picture or broken
    QSize size;            // the picture's size from its header, when that was read
};

} // namespace qm
