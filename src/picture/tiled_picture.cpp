/*
 * Keeps a picture's full-resolution pixels as a grid of kTile-square tiles, each stored in one of
 * three ways. A tile of a single colour keeps only that colour, and its bytes stay empty.
 * Otherwise the tile holds LZ4-packed bytes, or plain bytes when packing would not make them
 * smaller. addBand() fills one whole row of tiles from a band that starts on a tile boundary.
 * region() rebuilds any rectangle by unpacking only the tiles it touches. storedBytes() reports
 * the memory held so far, so a caller can enforce a limit while the picture is still being added.
 */
#include "picture/tiled_picture.h"

#include <lz4.h>

#include <cstring>

namespace qm {

TiledPicture::TiledPicture(QSize size, int channels)
    : m_size(size), m_channels(channels), m_columns((size.width() + kTile - 1) / kTile),
      m_rows((size.height() + kTile - 1) / kTile), m_tiles(size_t(m_columns) * size_t(m_rows)) {}

QRect TiledPicture::tileRect(int column, int row) const {
    // Tiles on the right and bottom edges are clipped to the picture.
    return QRect(column * kTile, row * kTile, kTile, kTile).intersected(QRect(QPoint(), m_size));
}

QRgb TiledPicture::toRgb(const uchar *p) const {
    // Three channels are opaque RGB; four are RGBA, not premultiplied.
    return m_channels == 4 ? qRgba(p[0], p[1], p[2], p[3]) : qRgb(p[0], p[1], p[2]);
}

void TiledPicture::addBand(const uchar *pixels, qsizetype stride, int top, int rows) {
    const int row = top / kTile;
    // A band outside the grid or not starting on a tile row is ignored.
    if (row >= m_rows || top % kTile != 0)
        return;
    // The scratch buffers are sized for a full tile and reused for every column.
    std::vector<uchar> plain(size_t(kTile) * kTile * size_t(m_channels));
    std::vector<uchar> same(size_t(kTile) * size_t(m_channels));
    // LZ4_compressBound gives the worst-case packed size, so packing always has room.
    std::vector<char> packed(size_t(LZ4_compressBound(int(plain.size()))));
    for (int column = 0; column < m_columns; ++column) {
        const QRect r = tileRect(column, row);
        // The last band may hold fewer rows than the tile is tall.
        const int height = std::min(rows, r.height());
        const size_t lineBytes = size_t(r.width()) * size_t(m_channels);
        const uchar *first = pixels + size_t(r.x()) * size_t(m_channels);
        Tile &tile = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];

        // One colour: every line equals a line of the first pixel repeated.
        for (size_t i = 0; i < lineBytes; i += size_t(m_channels))
            std::memcpy(same.data() + i, first, size_t(m_channels));
        // Compares each line of the tile with the first pixel repeated across it; the loop stops
        // at the first difference.
        bool uniform = true;
        for (int y = 0; y < height && uniform; ++y)
            uniform = std::memcmp(first + y * stride, same.data(), lineBytes) == 0;
        if (uniform) {
            // A uniform tile keeps empty bytes, and region() reads empty bytes as "fill with
            // colour".
            tile.colour = toRgb(first);
            continue;
        }
        for (int y = 0; y < height; ++y)
            std::memcpy(plain.data() + size_t(y) * lineBytes, first + y * stride, lineBytes);
        const int plainBytes = int(lineBytes) * height;
        const int n = LZ4_compress_default(reinterpret_cast<const char *>(plain.data()),
                                           packed.data(), plainBytes, int(packed.size()));
        // Packed only when packing succeeds and shrinks the data; otherwise the plain bytes are
        // kept.
        tile.packed = n > 0 && n < plainBytes;
        tile.bytes = tile.packed
                         ? QByteArray(packed.data(), n)
                         : QByteArray(reinterpret_cast<const char *>(plain.data()), plainBytes);
    }
}

QImage TiledPicture::region(const QRect &rect) const {
    // Clipped to the picture; a request entirely outside it returns a null image.
    const QRect want = rect.intersected(QRect(QPoint(), m_size));
    if (want.isEmpty())
        return QImage();
    QImage out(want.size(), m_channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    std::vector<uchar> plain;
    // Visits only the tiles the request touches: rows 300 to 700 cover tile rows 1 and 2.
    for (int row = want.top() / kTile; row <= want.bottom() / kTile; ++row) {
        for (int column = want.left() / kTile; column <= want.right() / kTile; ++column) {
            const QRect r = tileRect(column, row);
            const QRect part = r.intersected(want);
            const Tile &tile = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];
            if (tile.bytes.isEmpty()) {
                for (int y = part.top(); y <= part.bottom(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y - want.top()));
                    std::fill(line + (part.left() - want.left()),
                              line + (part.right() + 1 - want.left()), tile.colour);
                }
                continue;
            }
            const size_t lineBytes = size_t(r.width()) * size_t(m_channels);
            const uchar *source = reinterpret_cast<const uchar *>(tile.bytes.constData());
            if (tile.packed) {
                // A packed tile unpacks to its full clipped size, lineBytes × its height.
                plain.resize(lineBytes * size_t(r.height()));
                const int n = LZ4_decompress_safe(tile.bytes.constData(),
                                                  reinterpret_cast<char *>(plain.data()),
                                                  tile.bytes.size(), int(plain.size()));
                // A tile that does not unpack to exactly that size fails the whole request.
                if (n != int(plain.size()))
                    return QImage();
                source = plain.data();
            }
            for (int y = part.top(); y <= part.bottom(); ++y) {
                // Offsets into the tile are relative to its own top-left corner.
                const uchar *p = source + size_t(y - r.top()) * lineBytes +
                                 size_t(part.left() - r.left()) * size_t(m_channels);
                auto *line = reinterpret_cast<QRgb *>(out.scanLine(y - want.top())) +
                             (part.left() - want.left());
                for (int x = 0; x < part.width(); ++x, p += m_channels)
                    line[x] = toRgb(p);
            }
        }
    }
    return out;
}

qsizetype TiledPicture::storedBytes() const {
    // Each tile's fixed size counts too, so even a picture made only of uniform tiles reports
    // memory in use.
    qsizetype total = qsizetype(m_tiles.size() * sizeof(Tile));
    for (const Tile &t : m_tiles)
        total += t.bytes.size();
    return total;
}

int TiledPicture::uniformTiles() const {
    // Counts tiles with empty bytes, which includes tiles never filled by addBand().
    int n = 0;
    for (const Tile &t : m_tiles)
        n += t.bytes.isEmpty() ? 1 : 0;
    return n;
}

} // namespace qm
