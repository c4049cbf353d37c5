/*
 * Takes decoded rows band by band from a decoder thread and processes them on a worker thread. The
 * decoder calls nextBand(), fills the buffer, calls submit() with the row count, and repeats from
 * the top of the picture down, then calls finish(). submit() appends the band index to m_queued.
 * The worker pops indices in order, marks the band in m_busy and processes it outside the lock, so
 * the decoder can fill the other buffer meanwhile. Each band is either converted straight into
 * m_image, or fed to an AreaReducer and a TiledPicture.
 */
#include "picture/picture_builder.h"

#include "picture/area_reducer.h"
#include "picture/tiled_picture.h"

#include <algorithm>
#include <new>

namespace qm {

PictureBuilder::PictureBuilder(QSize size, QSize shown, int channels, qint64 tileBytes)
    : m_size(size), m_shown(shown), m_channels(channels),
      m_stride(qsizetype(size.width()) * channels), m_tileBytes(tileBytes) {
    // TiledPicture::addBand accepts a band only when its top row falls on a tile boundary, so
    // bands and tiles must have the same height.
    static_assert(kBandRows == TiledPicture::kTile);
    for (Band &b : m_bands) {
        b.pixels.reset(new (std::nothrow) uchar[size_t(m_stride) * kBandRows]);
        // On any allocation failure m_valid stays false and no worker is started; the destructor
        // checks for that.
        if (!b.pixels)
            return;
    }
    if (shown == size) {
        // Premultiplied when there is alpha, because process() stores qPremultiply'd pixels.
        m_image = QImage(size, channels == 4 ? QImage::Format_ARGB32_Premultiplied
                                             : QImage::Format_RGB32);
        if (m_image.isNull())
            return;
    } else {
        m_reducer = std::make_unique<AreaReducer>(size, shown, channels);
        if (m_reducer->image().isNull())
            return;
        m_tiles = std::make_shared<TiledPicture>(size, channels);
    }
    m_valid = true;
    m_worker = std::thread([this] { work(); });
}

PictureBuilder::~PictureBuilder() {
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

uchar *PictureBuilder::nextBand() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A buffer is free when the worker is not reading it and it is not waiting in the queue.
        for (int i = 0; i < 2; ++i) {
            const bool queued = std::find(m_queued.begin(), m_queued.end(), i) != m_queued.end();
            if (i != m_busy && !queued) {
                m_filling = i;
                return m_bands[i].pixels.get();
            }
        }
        // Woken by the worker's notify_all after it finishes a band.
        m_changed.wait(lock);
    }
}

void PictureBuilder::submit(int rows) {
    {
        std::lock_guard lock(m_mutex);
        Band &b = m_bands[m_filling];
        b.top = m_nextTop;
        b.rows = rows;
        // Tops accumulate, so bands of 256, 256 and 100 rows get tops 0, 256 and 512.
        m_nextTop += rows;
        m_queued.push_back(m_filling);
        m_filling = -1;
    }
    m_changed.notify_all();
}

LoadedPicture PictureBuilder::finish() {
    {
        std::unique_lock lock(m_mutex);
        // Waits until the queue is empty and the worker is idle. Only then is m_done set, and the
        // worker returns once it sees m_done with an empty queue.
        m_changed.wait(lock, [this] { return m_queued.empty() && m_busy < 0; });
        m_done = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_reducer)
        return LoadedPicture{m_reducer->image(), m_size, std::move(m_tiles)};
    return LoadedPicture{m_image, m_size, nullptr};
}

void PictureBuilder::work() {
    for (;;) {
        int band;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_done || !m_queued.empty(); });
            if (m_queued.empty())
                return;
            band = m_queued.front();
            m_queued.pop_front();
            m_busy = band;
        }
        // Processed without the lock; the band cannot be refilled meanwhile, because nextBand()
        // skips the index in m_busy.
        process(m_bands[band]);
        {
            std::lock_guard lock(m_mutex);
            m_busy = -1;
        }
        m_changed.notify_all();
    }
}

void PictureBuilder::process(const Band &band) {
    const uchar *pixels = band.pixels.get();
    if (m_reducer) {
        // Once the tiles pass their limit, every later band is dropped; the decoder sees
        // tilesOverLimit() and stops.
        if (m_overLimit)
            return;
        for (int y = 0; y < band.rows; ++y)
            m_reducer->addRow(pixels + y * m_stride);
        m_tiles->addBand(pixels, m_stride, band.top, band.rows);
        // A negative m_tileBytes means no limit.
        if (m_tileBytes >= 0 && m_tiles->storedBytes() > m_tileBytes)
            m_overLimit = true;
        return;
    }
    for (int y = 0; y < band.rows; ++y) {
        const uchar *p = pixels + y * m_stride;
        auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(band.top + y));
        if (m_channels == 4) {
            for (int x = 0; x < m_size.width(); ++x, p += 4)
                out[x] = qPremultiply(qRgba(p[0], p[1], p[2], p[3]));
        } else {
            for (int x = 0; x < m_size.width(); ++x, p += 3)
                out[x] = qRgb(p[0], p[1], p[2]);
        }
    }
}

} // namespace qm
