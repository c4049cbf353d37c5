#pragma once

#include "picture/full_resolution_source.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <memory>

namespace qm {

// A small cache of full-resolution tiles around where the loupe looks. A region is answered at
// once: tiles not yet decoded are filled from the shown picture and decoded in the background;
// `tilesArrived` tells when to draw again.
class RegionTiles : public QObject {
    Q_OBJECT
public:
    // Wide and low: a JPEG is decoded in whole rows, so fewer rows make the first look faster.
    static constexpr int kTileWidth = 256;
    static constexpr int kTileHeight = 64;
    static constexpr int kCapacity = 192; // tiles kept, about 12 MB

    explicit RegionTiles(QObject *parent = nullptr);
    ~RegionTiles() override;

    // `full` may be empty: then `shown` holds the picture's own pixels.
    void setPicture(std::shared_ptr<const FullResolutionSource> full, const QImage &shown);
    // The picture's own size in pixels; empty without a picture.
    QSize size() const { return m_size; }

    // The pixels of rect (clipped to the picture) as RGB32, without waiting.
    QImage region(const QRect &rect);
    // As region, but decodes what is missing first, so every pixel is the picture's own.
    QImage regionNow(const QRect &rect);
    // Whether every tile under rect is at full resolution now.
    bool isFullResolution(const QRect &rect) const;

    // Whether the picture can be drawn finer than its own pixels (a PDF page).
    bool drawsFiner() const { return m_full && m_full->drawsFiner(); }
    // The picture drawn `scale` times finer over `rect` (in those finer pixels), when that
    // drawing is at hand; else null, and it is drawn in the background (`tilesArrived` tells
    // when). Only the latest wish is drawn.
    QImage finer(const QRect &rect, int scale);

signals:
    void tilesArrived();

private:
    using Key = quint64;
    static Key keyOf(int tx, int ty) { return (quint64(quint32(ty)) << 32) | quint32(tx); }
    QRect tileRect(int tx, int ty) const;
    QImage compose(const QRect &rect, QList<Key> *missing);
    void store(Key key, const QImage &tile);
    void request(const QList<Key> &missing);
    void deliver(quint64 generation, const QHash<Key, QImage> &tiles, const QList<Key> &asked);
    void drawFiner(const QRect &rect, int scale);
    void deliverFiner(quint64 generation, const QRect &rect, int scale, const QImage &image);

    std::shared_ptr<const FullResolutionSource> m_full; // empty while m_shown is full resolution
    QImage m_shown;
    QSize m_size;
    QHash<Key, QImage> m_tiles;
    QHash<Key, quint64> m_lastUse;
    quint64 m_clock = 0;
    QSet<Key> m_failed;
    bool m_busy = false; // a read runs in the background
    quint64 m_generation = 0;
    QThreadPool m_pool;
    // The latest finer drawing, a little larger than asked so small moves find it at hand.
    QImage m_fine;
    QRect m_fineRect;
    int m_fineScale = 0;
    bool m_fineBusy = false;
    QRect m_fineWantedRect; // asked for while a drawing ran
    int m_fineWantedScale = 0;
    QRect m_fineFailedRect; // a drawing that failed is not asked for again
    int m_fineFailedScale = 0;
    QThreadPool m_finePool;
};

} // namespace qm
