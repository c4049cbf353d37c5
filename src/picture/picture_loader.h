#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "picture/full_resolution_source.h"

// Decodes picture files once, refusing what would exhaust memory.
namespace qm {

struct LoadedPicture {
    QImage image;    // what is shown; a large JPEG comes reduced
    QSize pixelSize; // the picture's own size in pixels, from the file
    // The full-resolution pixels; empty while only `image` holds them.
    std::shared_ptr<const FullResolutionSource> full;
};

// Pictures larger than this many bytes decoded are refused rather than allocated.
inline constexpr int kAllocationLimitMiB = 1024;

// Reads a picture file. `screen` is the area it will at most be shown in: a large JPEG is
// decoded at the largest reduction its decoder offers that still covers it, a PNG at least twice
// its size is reduced to the smallest size that covers it and keeps its own pixels in `full`.
// Empty when the file is missing, no picture, broken or too large.
std::optional<LoadedPicture> loadPictureFile(const QString &path, QSize screen = QSize());

// The file suffixes the loader offers in the open dialog, as "*.bmp" patterns.
QStringList pictureFilePatterns();

} // namespace qm
