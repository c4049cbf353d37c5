#include "picture/png_decoder.h"

#include "picture/picture_builder.h"

#include <QFile>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace qm {
namespace {

// libpng reports errors by longjmp; these frames hold nothing that needs destroying, so
// jumping back into them is safe.
void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

bool readImage(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// Transforms the stream to R, G, B (, A) with 8 or 16 bits; the channel count after them, or 0.
int setTransforms(png_structp png, png_infop info, bool alpha) {
    if (setjmp(png_jmpbuf(png)))
        return 0;
    const int type = png_get_color_type(png, info);
    png_set_expand(png); // palette and small grey to 8 bits, a transparent colour to alpha
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_swap(png); // 16-bit samples in this machine's order
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    return channels == (alpha ? 4 : 3) ? channels : 0;
}

// 16-bit samples rounded to the nearest 8-bit value (v / 257), as Qt converts them.
void narrow(const quint16 *in, uchar *out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        const uint v = in[i] + 128u;
        out[i] = uchar((v - (v >> 8)) >> 8);
    }
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ReadStruct() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~ReadStruct() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

} // namespace

bool PngDecoder::isPng(const QString &path) {
    QFile f(path);
    png_byte head[8];
    return f.open(QIODevice::ReadOnly) &&
           f.read(reinterpret_cast<char *>(head), sizeof head) == sizeof head &&
           png_sig_cmp(head, 0, sizeof head) == 0;
}

QSize PngDecoder::shownSize(QSize size, QSize screen) {
    if (!screen.isValid() || screen.isEmpty())
        return size;
    const qint64 w = size.width(), h = size.height();
    const qint64 sw = screen.width(), sh = screen.height();
    // The smallest size of the picture's proportions that covers the screen.
    const QSize cover = sw * h >= sh * w ? QSize(int(sw), int((h * sw + w - 1) / w))
                                         : QSize(int((w * sh + h - 1) / h), int(sh));
    return cover.width() * 2 <= w && cover.height() * 2 <= h ? cover : size;
}

std::optional<LoadedPicture> PngDecoder::decode(const QString &path, QSize screen,
                                                PictureRefusal *refusal) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return std::nullopt;
    ReadStruct s;
    if (!s.info)
        return std::nullopt;
    png_init_io(s.png, file.get());
    // The chunk CRCs still guard the stored bytes; skipping the second sum over the decoded
    // bytes saves a tenth of the time.
    png_set_option(s.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(s.png, 0x7fffffff, 0x7fffffff);
    if (!readInfo(s.png, s.info))
        return std::nullopt;
    const QSize size(int(png_get_image_width(s.png, s.info)),
                     int(png_get_image_height(s.png, s.info)));
    if (size.isEmpty())
        return std::nullopt;
    const auto tooLarge = [&]() -> std::optional<LoadedPicture> {
        if (refusal)
            *refusal = {true, size};
        return std::nullopt;
    };
    // A picture held whole takes 4 bytes a pixel, as in Qt's reader; one shown reduced keeps
    // its pixels in packed tiles, within the same limit.
    const qint64 limit = qint64(kAllocationLimitMiB) * 1024 * 1024;
    const qint64 pixels = qint64(size.width()) * size.height();
    const QSize shown = shownSize(size, screen);
    if (pixels > kMaxMegapixels * 1000000 || (shown == size && pixels * 4 > limit))
        return tooLarge();
    const bool alpha = (png_get_color_type(s.png, s.info) & PNG_COLOR_MASK_ALPHA) ||
                       png_get_valid(s.png, s.info, PNG_INFO_tRNS);
    const bool deep = png_get_bit_depth(s.png, s.info) == 16;
    const bool interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    const int channels = setTransforms(s.png, s.info, alpha);
    if (channels == 0)
        return std::nullopt;
    const size_t rowBytes = png_get_rowbytes(s.png, s.info);
    const size_t samples = size_t(size.width()) * size_t(channels);

    // The bands and the shown copy come out of the tiles' allowance.
    const qint64 working = qint64(size.width()) * channels * PictureBuilder::kBandRows * 2 +
                           qint64(shown.width()) * shown.height() * 4;
    if (shown != size && working >= limit)
        return tooLarge();
    PictureBuilder builder(size, shown, channels, limit - working);
    if (!builder.isValid())
        return std::nullopt;

    // An interlaced picture arrives in seven passes over the whole picture, so it is decoded
    // whole first; a plain one row by row straight into the bands.
    std::unique_ptr<uchar[]> whole;
    std::unique_ptr<png_bytep[]> rows;
    if (interlaced) {
        if (qint64(rowBytes) * size.height() > limit)
            return tooLarge();
        whole.reset(new (std::nothrow) uchar[rowBytes * size_t(size.height())]);
        rows.reset(new (std::nothrow) png_bytep[size_t(size.height())]);
        if (!whole || !rows)
            return std::nullopt;
        for (int y = 0; y < size.height(); ++y)
            rows[size_t(y)] = whole.get() + rowBytes * size_t(y);
        if (!readImage(s.png, rows.get()))
            return std::nullopt;
    }
    std::unique_ptr<quint16[]> wide(deep && !interlaced ? new (std::nothrow) quint16[samples]
                                                        : nullptr);
    if (deep && !interlaced && !wide)
        return std::nullopt;

    for (int top = 0; top < size.height(); top += PictureBuilder::kBandRows) {
        const int count = std::min(PictureBuilder::kBandRows, size.height() - top);
        uchar *band = builder.nextBand();
        for (int y = 0; y < count; ++y) {
            uchar *out = band + builder.stride() * y;
            if (interlaced) {
                const png_bytep in = rows[size_t(top + y)];
                if (deep)
                    narrow(reinterpret_cast<const quint16 *>(in), out, samples);
                else
                    std::memcpy(out, in, samples);
            } else if (deep) {
                if (!readRow(s.png, reinterpret_cast<png_bytep>(wide.get())))
                    return std::nullopt;
                narrow(wide.get(), out, samples);
            } else if (!readRow(s.png, out)) {
                return std::nullopt;
            }
        }
        builder.submit(count);
        if (builder.tilesOverLimit())
            return tooLarge();
    }
    LoadedPicture picture = builder.finish();
    if (builder.tilesOverLimit())
        return tooLarge();
    return picture;
}

} // namespace qm
