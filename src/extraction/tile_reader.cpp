/*
 * Reads single pixels of a full-resolution source through square tiles of kTile pixels, kept in a
 * least-recently-used cache. `pixel` maps a coordinate to a tile and an offset inside it. `tile`
 * packs column and row into a key and looks the key up in the map. A cached tile moves to the
 * front of the age list; a missing one is read from the source, blended over white by `opaque`,
 * and stored, after the oldest tile is dropped if the cache is full. The last tile returned is
 * remembered, so runs of pixels in one tile skip the hash lookup.
 */
#include "extraction/tile_reader.h"

namespace qm {
namespace {

std::uint64_t keyOf(int column, int row) {
    // Row goes in the high 32 bits and column in the low 32. Casting through uint32 first keeps a
    // negative index from sign-extending into the other half. For example, column 3 and row 2 give
    // 0x0000000200000003.
    return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(column);
}

// Opaque pixels as they look on the window's white.
QImage opaque(QImage image) {
    if (image.isNull())
        return image;
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image
                                                      : image.convertToFormat(QImage::Format_RGB32);
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // Blends the channel over white with rounding; for example a = 128 and v = 0 give (0 +
            // 255·127 + 127) / 255 = 127.
            auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c)));
        }
    }
    return out.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TileReader::TileReader(const FullResolutionSource &source, int maxTiles)
    : m_source(source), m_size(source.size()), m_maxTiles(std::max(4, maxTiles)) {}

const TileReader::Entry &TileReader::tile(int column, int row) {
    const std::uint64_t key = keyOf(column, row);
    if (key == m_lastKey)
        return *m_last;
    auto found = m_tiles.find(key);
    if (found != m_tiles.end()) {
        // Splice moves the list node without invalidating the iterator stored in the entry, so
        // `age` stays usable.
        m_ages.splice(m_ages.begin(), m_ages, found->second.age);
    } else {
        // Evicting before inserting keeps the map at m_maxTiles or fewer; m_last may point at the
        // erased entry, but it is reassigned below before any use.
        if (int(m_tiles.size()) >= m_maxTiles) {
            m_tiles.erase(m_ages.back());
            m_ages.pop_back();
        }
        m_ages.push_front(key);
        ++m_tilesRead;
        // A null image from the source stays null through `opaque` and is cached like any tile, so
        // it is not read again while cached.
        Entry entry{opaque(m_source.region(QRect(column * kTile, row * kTile, kTile, kTile))),
                    m_ages.begin()};
        found = m_tiles.emplace(key, std::move(entry)).first;
    }
    m_lastKey = key;
    // Pointers to unordered_map elements survive rehashing, so m_last stays valid until its own
    // tile is evicted.
    m_last = &found->second;
    return found->second;
}

QRgb TileReader::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return qRgb(255, 255, 255);
    const Entry &e = tile(x / kTile, y / kTile);
    const int tx = x % kTile, ty = y % kTile;
    // Tiles at the right or bottom edge can be smaller than kTile, and a null image has width 0.
    if (tx >= e.image.width() || ty >= e.image.height())
        return qRgb(255, 255, 255);
    // The OR forces the alpha byte to 0xff.
    return reinterpret_cast<const QRgb *>(e.image.constScanLine(ty))[tx] | 0xff000000u;
}

} // namespace qm
