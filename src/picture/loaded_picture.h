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

// Pictures larger than this many bytes decoded are refused rather than allocated.
inline constexpr int kAllocationLimitMiB = 1024;

} // namespace qm
