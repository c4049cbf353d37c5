#pragma once

#include "picture/loaded_picture.h"

#include <QString>
#include <optional>

namespace qm {

// Decodes PNG files row by row with libpng: a picture much larger than the screen goes
// straight into a screen-sized shown copy (exact area filter) and compact full-resolution
// tiles, so it is never held whole at 4 bytes a pixel.
class PngDecoder {
public:
    // True when the file starts with the PNG signature.
    static bool isPng(const QString &path);

    // The picture in `path`, the shown copy covering `screen` when the picture is at least
    // twice its size (the picture itself when `screen` is not valid). Empty when the file is
    // broken or too large; `refusal` then says which.
    static std::optional<LoadedPicture> decode(const QString &path, QSize screen,
                                               PictureRefusal *refusal = nullptr);

    // The size of the shown copy of a picture of `size` for `screen`.
    static QSize shownSize(QSize size, QSize screen);
};

} // namespace qm
