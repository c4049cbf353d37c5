#pragma once

#include "picture/loaded_picture.h"

#include <QImage>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace qm {

class AreaReducer;
class TiledPicture;

// Turns decoded rows, handed over in bands, into the shown picture on a second thread while
// the decoder goes on: either the picture itself, or a reduced copy plus the full-resolution
// pixels kept as tiles. Two band buffers take turns, so the memory used stays a few bands
// whatever the picture's size.
class PictureBuilder {
public:
    static constexpr int kBandRows = 256;

    // `shown` equal to `size` keeps the picture itself; smaller reduces it. `channels` is 3
    // (R, G, B bytes: opaque) or 4 (R, G, B, A). The tiles of a reduced picture may take at most
    // `tileBytes`; beyond that the rest is dropped and tilesOverLimit() tells.
    PictureBuilder(QSize size, QSize shown, int channels, qint64 tileBytes = -1);
    ~PictureBuilder();
    PictureBuilder(const PictureBuilder &) = delete;
    PictureBuilder &operator=(const PictureBuilder &) = delete;

    // False when the buffers or the shown picture could not be allocated.
    bool isValid() const { return m_valid; }
    // Bytes from one row of a band to the next.
    qsizetype stride() const { return m_stride; }
    // The buffer to fill with the next band (kBandRows rows; fewer for the last band); waits
    // while the worker still uses both.
    uchar *nextBand();
    // Hands the band filled after the last nextBand() to the worker.
    void submit(int rows);
    // Waits for the worker; the result once every row has been submitted.
    LoadedPicture finish();
    // True once the tiles took more than their limit: the result is then incomplete.
    bool tilesOverLimit() const { return m_overLimit; }

private:
    struct Band {
        std::unique_ptr<uchar[]> pixels;
        int top = 0;
        int rows = 0;
    };
    void work();
    void process(const Band &band);

    QSize m_size;
    QSize m_shown;
    int m_channels;
    qsizetype m_stride;
    bool m_valid = false;
    qint64 m_tileBytes;
    std::atomic<bool> m_overLimit{false};
    Band m_bands[2];
    int m_filling = -1;       // band the decoder fills
    int m_nextTop = 0;        // first row of the next band
    std::deque<int> m_queued; // bands waiting for the worker, in order
    int m_busy = -1;          // band the worker reads
    bool m_done = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QImage m_image; // the picture itself, when not reduced
    std::unique_ptr<AreaReducer> m_reducer;
    std::shared_ptr<TiledPicture> m_tiles;
    std::thread m_worker;
};

} // namespace qm
