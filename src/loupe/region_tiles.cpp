#include "loupe/region_tiles.h"

#include <QPainter>
#include <algorithm>

namespace qm {

RegionTiles::RegionTiles(QObject *parent) : QObject(parent) {
    // One decoder at a time: a second would only halve the speed of the one the loupe needs.
    m_pool.setMaxThreadCount(1);
    m_finePool.setMaxThreadCount(1);
}

RegionTiles::~RegionTiles() {
    // A decode still running posts back to this object; it must end first.
    m_pool.clear();
    m_pool.waitForDone();
    m_finePool.clear();
    m_finePool.waitForDone();
}

void RegionTiles::setPicture(std::shared_ptr<const FullResolutionSource> full,
                             const QImage &shown) {
    m_pool.clear();
    m_finePool.clear();
    ++m_generation;
    m_tiles.clear();
    m_lastUse.clear();
    m_failed.clear();
    m_busy = false;
    m_fine = QImage();
    m_fineRect = QRect();
    m_fineScale = 0;
    m_fineBusy = false;
    m_fineWantedScale = 0;
    m_fineFailedScale = 0;
    m_shown = shown.isNull() ? QImage() : shown.convertToFormat(QImage::Format_RGB32);
    m_size = full ? full->size() : m_shown.size();
    // A source no larger than the shown copy adds nothing but waiting, unless it draws finer.
    m_full =
        full && (full->size() != m_shown.size() || full->drawsFiner()) ? std::move(full) : nullptr;
    // A JPEG parks its decoders down the picture now, so the first look anywhere is quick.
    if (m_full)
        m_full->prepare();
}

QRect RegionTiles::tileRect(int tx, int ty) const {
    return QRect(tx * kTileWidth, ty * kTileHeight, kTileWidth, kTileHeight)
        .intersected(QRect(QPoint(0, 0), m_size));
}

bool RegionTiles::isFullResolution(const QRect &rect) const {
    const QRect r = rect.intersected(QRect(QPoint(0, 0), m_size));
    if (!m_full || r.isEmpty())
        return true;
    for (int ty = r.top() / kTileHeight; ty <= r.bottom() / kTileHeight; ++ty)
        for (int tx = r.left() / kTileWidth; tx <= r.right() / kTileWidth; ++tx)
            if (!m_tiles.contains(keyOf(tx, ty)))
                return false;
    return true;
}

QImage RegionTiles::compose(const QRect &rect, QList<Key> *missing) {
    const QRect r = rect.intersected(QRect(QPoint(0, 0), m_size));
    if (r.isEmpty())
        return QImage();
    if (!m_full)
        return m_shown.copy(r);
    QImage out(r.size(), QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const double sx = double(m_shown.width()) / m_size.width();
    const double sy = double(m_shown.height()) / m_size.height();
    for (int ty = r.top() / kTileHeight; ty <= r.bottom() / kTileHeight; ++ty) {
        for (int tx = r.left() / kTileWidth; tx <= r.right() / kTileWidth; ++tx) {
            const Key key = keyOf(tx, ty);
            const QRect tile = tileRect(tx, ty);
            const QRect part = tile.intersected(r);
            const auto found = m_tiles.constFind(key);
            if (found != m_tiles.constEnd()) {
                m_lastUse[key] = ++m_clock;
                painter.drawImage(part.topLeft() - r.topLeft(), *found,
                                  part.translated(-tile.topLeft()));
            } else {
                // Sharp squares from the shown copy until the real pixels arrive.
                const QRectF source(part.left() * sx, part.top() * sy, part.width() * sx,
                                    part.height() * sy);
                painter.drawImage(QRectF(part.translated(-r.topLeft())), m_shown, source);
                if (missing)
                    missing->append(key);
            }
        }
    }
    return out;
}

void RegionTiles::store(Key key, const QImage &tile) {
    m_tiles.insert(key, tile);
    m_lastUse[key] = ++m_clock;
    while (m_tiles.size() > kCapacity) {
        const auto oldest = std::min_element(m_lastUse.constBegin(), m_lastUse.constEnd());
        m_tiles.remove(oldest.key());
        m_lastUse.erase(oldest);
    }
}

QImage RegionTiles::region(const QRect &rect) {
    QList<Key> missing;
    QImage out = compose(rect, &missing);
    if (!missing.isEmpty())
        request(missing);
    return out;
}

QImage RegionTiles::regionNow(const QRect &rect) {
    QList<Key> missing;
    compose(rect, &missing);
    for (const Key key : missing) {
        const QRect tile = tileRect(int(key & 0xffffffffu), int(key >> 32));
        const QImage pixels = m_full->region(tile);
        if (pixels.size() == tile.size())
            store(key, pixels.convertToFormat(QImage::Format_RGB32));
    }
    return compose(rect, nullptr);
}

void RegionTiles::request(const QList<Key> &missing) {
    // One read at a time and no queue: when it ends, the next redraw asks for what is still
    // missing where the loupe looks then, not for every place the pointer passed.
    if (m_busy)
        return;
    QList<QPair<Key, QRect>> asked;
    QRect bounds;
    for (const Key key : missing) {
        if (m_failed.contains(key))
            continue;
        const QRect tile = tileRect(int(key & 0xffffffffu), int(key >> 32));
        asked.append({key, tile});
        bounds |= tile;
    }
    if (asked.isEmpty())
        return;
    m_busy = true;
    // Reading a JPEG region costs mostly the rows above it, so the neighbouring tiles come in
    // the same read.
    const std::shared_ptr<const FullResolutionSource> full = m_full;
    const quint64 generation = m_generation;
    m_pool.start([this, full, generation, asked, bounds] {
        const QImage pixels = full->region(bounds);
        QHash<Key, QImage> tiles;
        if (pixels.size() == bounds.size()) {
            for (const auto &[key, tile] : asked)
                tiles.insert(key, pixels.copy(tile.translated(-bounds.topLeft()))
                                      .convertToFormat(QImage::Format_RGB32));
        }
        QList<Key> keys;
        for (const auto &entry : asked)
            keys.append(entry.first);
        QMetaObject::invokeMethod(
            this, [this, generation, tiles, keys] { deliver(generation, tiles, keys); },
            Qt::QueuedConnection);
    });
}

void RegionTiles::deliver(quint64 generation, const QHash<Key, QImage> &tiles,
                          const QList<Key> &asked) {
    if (generation != m_generation)
        return;
    m_busy = false;
    for (const Key key : asked) {
        const auto found = tiles.constFind(key);
        if (found == tiles.constEnd())
            m_failed.insert(key); // an unreadable region is not asked for again
        else
            store(key, *found);
    }
    emit tilesArrived();
}

QImage RegionTiles::finer(const QRect &rect, int scale) {
    if (!drawsFiner() || rect.isEmpty() || scale < 1)
        return QImage();
    if (scale == m_fineScale && m_fineRect.contains(rect))
        return m_fine.copy(rect.translated(-m_fineRect.topLeft()));
    if (scale == m_fineFailedScale && m_fineFailedRect.contains(rect))
        return QImage();
    if (m_fineBusy) {
        m_fineWantedRect = rect;
        m_fineWantedScale = scale;
    } else {
        drawFiner(rect, scale);
    }
    return QImage();
}

void RegionTiles::drawFiner(const QRect &rect, int scale) {
    m_fineBusy = true;
    m_fineWantedScale = 0;
    // A quarter more on every side: the pointer's next small moves need no drawing.
    const QRect wider =
        rect.adjusted(-rect.width() / 4, -rect.height() / 4, rect.width() / 4, rect.height() / 4);
    const std::shared_ptr<const FullResolutionSource> full = m_full;
    const quint64 generation = m_generation;
    m_finePool.start([this, full, generation, wider, scale] {
        // Drawn over the whole wider rectangle, white where it reaches beyond the picture.
        QImage image(wider.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage drawn = full->scaledRegion(wider, scale);
        const QRect page = wider.intersected(
            QRect(0, 0, full->size().width() * scale, full->size().height() * scale));
        if (!drawn.isNull() && drawn.size() == page.size()) {
            QPainter painter(&image);
            painter.drawImage(page.topLeft() - wider.topLeft(), drawn);
        } else if (!page.isEmpty()) {
            image = QImage(); // not drawn: the squares stay
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, wider, scale, image] {
                deliverFiner(generation, wider, scale, image);
            },
            Qt::QueuedConnection);
    });
}

void RegionTiles::deliverFiner(quint64 generation, const QRect &rect, int scale,
                               const QImage &image) {
    if (generation != m_generation)
        return;
    m_fineBusy = false;
    if (!image.isNull()) {
        m_fine = image;
        m_fineRect = rect;
        m_fineScale = scale;
    } else {
        m_fineFailedRect = rect;
        m_fineFailedScale = scale;
    }
    // The latest wish, unless what arrived serves it.
    if (m_fineWantedScale > 0 &&
        !(m_fineWantedScale == m_fineScale && m_fineRect.contains(m_fineWantedRect)))
        drawFiner(m_fineWantedRect, m_fineWantedScale);
    emit tilesArrived();
}

} // namespace qm
