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
};

} // namespace qm
