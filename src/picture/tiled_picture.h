#pragma once

#include "picture/full_resolution_source.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <vector>

namespace qm {

// A picture's full-resolution pixels kept compactly: tiles of 256 × 256 pixels, each kept as its
// one colour when it has only one, else as its R, G, B (and A) bytes packed with LZ4 (or as they
// are when packing does not make them smaller). Filled band by band, then only read.
class TiledPicture final : public FullResolutionSource {
public:
    static constexpr int kTile = 256;

    // `channels` is 3 (R, G, B: opaque) or 4 (R, G, B, A).
    TiledPicture(QSize size, int channels);

    // Adds the rows `top` .. `top + rows - 1` (`top` a multiple of kTile, `rows` kTile except for
    // the last band); `pixels` holds them `stride` bytes apart.
    void addBand(const uchar *pixels, qsizetype stride, int top, int rows);

    QSize size() const override { return m_size; }
    QImage region(const QRect &rect) const override;

    // Bytes the tiles take.
    qsizetype storedBytes() const;
    // Tiles kept as one colour.
    int uniformTiles() const;

private:
    struct Tile {
        QByteArray bytes; // packed or plain pixels; empty for a tile of one colour
        QRgb colour = 0;  // the colour of a tile of one colour
        bool packed = false;
    };
    QRect tileRect(int column, int row) const;
    QRgb toRgb(const uchar *p) const;

    QSize m_size;
    int m_channels;
    int m_columns;
    int m_rows;
    std::vector<Tile> m_tiles;
};

} // namespace qm
