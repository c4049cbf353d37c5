#include "picture/jpeg_region_source.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QThreadPool>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace qm {
namespace {

constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
constexpr int kMaxParked = 16;
constexpr int kAllocationLimitMiB = 1024; // as the loader: a region is never larger

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}
void quiet(j_common_ptr) {}

// One libjpeg decoder over the kept bytes; it only moves down the picture. The functions that
// call libjpeg hold no C++ objects, so libjpeg's error jump leaves nothing undestroyed.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    bool created = false;
    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    int row() const { return int(cinfo.output_scanline); }
};

bool start(Decoder *d, const unsigned char *data, unsigned long size, int width, int height) {
    d->cinfo.err = jpeg_std_error(&d->errors.pub);
    d->errors.pub.error_exit = failed;
    d->errors.pub.output_message = quiet;
    if (setjmp(d->errors.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    jpeg_mem_src(&d->cinfo, data, size);
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // A progressive file would be decoded whole before its first row; CMYK needs a conversion
    // libjpeg does not do. The reader handles both.
    if (d->cinfo.progressive_mode || (d->cinfo.num_components != 1 && d->cinfo.num_components != 3))
        return false;
    if (int(d->cinfo.image_width) != width || int(d->cinfo.image_height) != height)
        return false;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    d->cinfo.out_color_space = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory
#else
    d->cinfo.out_color_space = JCS_EXT_XRGB;
#endif
    d->cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d->cinfo);
    return d->cinfo.output_components == 4;
}

bool skipTo(Decoder *d, int row) {
    if (setjmp(d->errors.jump))
        return false;
    while (d->row() < row)
        if (jpeg_skip_scanlines(&d->cinfo, JDIMENSION(row - d->row())) == 0)
            return false;
    return true;
}

// Reads `count` rows, copying the columns from `left` on, `width` of them, to `out`.
bool readRows(Decoder *d, int count, unsigned char *line, int left, int width, unsigned char *out,
              qsizetype stride) {
    if (setjmp(d->errors.jump))
        return false;
    for (int i = 0; i < count; ++i) {
        JSAMPROW rows[1] = {line};
        if (jpeg_read_scanlines(&d->cinfo, rows, 1) != 1)
            return false;
        std::memcpy(out + i * stride, line + qsizetype(left) * 4, size_t(width) * 4);
    }
    return true;
}

} // namespace

struct JpegRegionSource::State {
    QByteArray bytes;
    QSize size;
    QMutex mutex;
    std::vector<std::unique_ptr<Decoder>> parked; // idle decoders, each at its own row
    bool libjpeg = true;                          // false: the reader decodes instead
    std::atomic<bool> preparing{false};
    std::atomic<bool> gone{false}; // the source was destroyed; background work stops

    std::unique_ptr<Decoder> newDecoder() {
        auto d = std::make_unique<Decoder>();
        if (!start(d.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                   static_cast<unsigned long>(bytes.size()), size.width(), size.height()))
            return nullptr;
        return d;
    }

    // The parked decoder nearest above `row`, taken out of the park; a new one when none is.
    std::unique_ptr<Decoder> take(int row) {
        {
            QMutexLocker lock(&mutex);
            auto best = parked.end();
            for (auto it = parked.begin(); it != parked.end(); ++it)
                if ((*it)->row() <= row && (best == parked.end() || (*it)->row() > (*best)->row()))
                    best = it;
            if (best != parked.end()) {
                std::unique_ptr<Decoder> d = std::move(*best);
                parked.erase(best);
                return d;
            }
        }
        return newDecoder();
    }

    void park(std::unique_ptr<Decoder> d) {
        if (!d || d->row() >= size.height())
            return;
        QMutexLocker lock(&mutex);
        parked.push_back(std::move(d));
        if (parked.size() > size_t(kMaxParked)) {
            // The lowest-placed one goes: the rows below it are the cheapest to reach anew.
            auto lowest = parked.begin();
            for (auto it = parked.begin(); it != parked.end(); ++it)
                if ((*it)->row() > (*lowest)->row())
                    lowest = it;
            parked.erase(lowest);
        }
    }
};

JpegRegionSource::JpegRegionSource(const QString &path, QSize size)
    : m_size(size), m_state(std::make_shared<State>()) {
    m_state->size = size;
    QFile file(path);
    // Exactly the file's bytes: read(max) would reserve the maximum (rounded up to a power of
    // two, a whole GiB) and keep it for as long as the picture is open.
    const qint64 bytes = file.size();
    if (QFileInfo(path).isFile() && bytes <= kMaxFileBytes && file.open(QIODevice::ReadOnly)) {
        QByteArray kept(bytes, Qt::Uninitialized);
        if (file.read(kept.data(), bytes) == bytes)
            m_state->bytes = std::move(kept);
    }
    Decoder probe;
    m_state->libjpeg =
        !m_state->bytes.isEmpty() &&
        start(&probe, reinterpret_cast<const unsigned char *>(m_state->bytes.constData()),
              static_cast<unsigned long>(m_state->bytes.size()), size.width(), size.height());
}

JpegRegionSource::~JpegRegionSource() {
    m_state->gone = true;
}

void JpegRegionSource::prepare() const {
    if (!m_state->libjpeg || m_state->preparing.exchange(true))
        return;
    // Rows a read may have to skip at most, in whole iMCU rows of 16.
    const int spacing = std::max(256, (m_size.height() / 12 + 15) / 16 * 16);
    std::shared_ptr<State> state = m_state;
    QThreadPool::globalInstance()->start([state, spacing] {
        for (int row = spacing; row < state->size.height() && !state->gone; row += spacing) {
            {
                QMutexLocker lock(&state->mutex);
                bool near = false;
                for (const auto &d : state->parked)
                    near = near || (d->row() <= row && d->row() > row - spacing / 2);
                if (near)
                    continue;
            }
            std::unique_ptr<Decoder> d = state->newDecoder();
            if (!d || !skipTo(d.get(), row))
                return;
            state->park(std::move(d));
        }
    });
}

QImage JpegRegionSource::region(const QRect &rect) const {
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), m_size));
    if (clipped.isEmpty() || m_state->bytes.isEmpty())
        return QImage();
    if (m_state->libjpeg) {
        QImage image(clipped.size(), QImage::Format_RGB32);
        std::vector<unsigned char> line(size_t(m_size.width()) * 4);
        std::unique_ptr<Decoder> d = m_state->take(clipped.top());
        if (image.isNull() || !d || !skipTo(d.get(), clipped.top()) ||
            !readRows(d.get(), clipped.height(), line.data(), clipped.left(), clipped.width(),
                      image.bits(), image.bytesPerLine()))
            return QImage();
        m_state->park(std::move(d));
        return image;
    }
    QBuffer buffer;
    buffer.setData(m_state->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAllocationLimit(kAllocationLimitMiB);
    reader.setAutoTransform(false);
    if (reader.size() != m_size)
        return QImage();
    reader.setClipRect(clipped);
    QImage image = reader.read();
    if (image.isNull() || image.size() != clipped.size())
        return QImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace qm
