#pragma once

#include "picture/loaded_picture.h"

#include <QSize>
#include <QString>
#include <optional>

// Decodes picture files once, refusing what would exhaust memory.
namespace qm {

// Reads a picture file. `screen` is the area it will at most be shown in: a large JPEG is
// decoded at the largest reduction its decoder offers that still covers it, a PNG at least twice
// its size is reduced to the smallest size that covers it and keeps its own pixels in `full`.
// Empty when the file is missing, no picture, broken or too large; `refusal` then says which.
std::optional<LoadedPicture> loadPictureFile(const QString &path, QSize screen = QSize(),
                                             PictureRefusal *refusal = nullptr);

// The file suffixes the loader offers in the open dialog, as "*.bmp" patterns.
QStringList pictureFilePatterns();

} // namespace qm
