#pragma once

#include "picture/full_resolution_source.h"

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace qm {

// Single pixels of a full-resolution source, read by tiles on demand and kept in a small cache,
// so following a line across a huge picture never holds the picture whole. Transparent pixels
// are seen over white, as the window shows them. Not thread-safe: one reader per trace.
class TileReader {
public:
    static constexpr int kTile = 256;

    // Keeps at most `maxTiles` tiles (256 KiB each).
    explicit TileReader(const FullResolutionSource &source, int maxTiles = 128);

    QSize size() const { return m_size; }
    // The pixel at (x, y), opaque; white outside the picture or where it cannot be read.
    QRgb pixel(int x, int y);
    // Tiles read from the source so far; for tests and measurements.
    int tilesRead() const { return m_tilesRead; }

private:
    struct Entry {
        QImage image; // RGB32, empty when the source could not give it
        std::list<std::uint64_t>::iterator age;
    };
    const Entry &tile(int column, int row);

    const FullResolutionSource &m_source;
    QSize m_size;
    int m_maxTiles;
    int m_tilesRead = 0;
    std::unordered_map<std::uint64_t, Entry> m_tiles;
    std::list<std::uint64_t> m_ages; // most recently used first
    std::uint64_t m_lastKey = ~std::uint64_t(0);
    const Entry *m_last = nullptr;
};

} // namespace qm
