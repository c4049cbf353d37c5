#pragma once

// The fuzz driver for levelling: a small picture made from the input, searched for its level
// angle and snapped to its lines at a few places, and its pixels read turned. It draws with
// QPainter on an image, which needs no application object.

#include "levelling/level_finder.h"
#include "levelling/turned_source.h"
#include "picture/image_source.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <memory>

namespace qm::fuzz {

// The input: width and height (8 to 135 pixels), a line drawn over the pixels (its ends, its
// width in tenths of a pixel and its grey), two hints and three pointed places, each a byte
// pair scaled to the picture, a turn in tenths of a degree; the rest are the pixels' greys,
// repeated as far as needed (white without any).
inline QString levelling(const QByteArray &data, const QString &) {
    const auto byte = [&](int i) { return i < data.size() ? quint8(data[i]) : quint8(0); };
    constexpr int kHeader = 24;
    const int w = 8 + byte(0) % 128, h = 8 + byte(1) % 128;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (data.size() > kHeader) {
        const qsizetype n = data.size() - kHeader;
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int g = quint8(data[kHeader + (qsizetype(y) * w + x) % n]);
                row[x] = qRgb(g, g, g);
            }
        }
    }
    const auto at = [&](int i) { return QPointF(byte(i) * w / 255.0, byte(i + 1) * h / 255.0); };
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(byte(7), byte(7), byte(7)), byte(6) / 10.0));
        p.drawLine(at(2), at(4));
    }
    const ImageSource source(image);

    LevelHints hints;
    if (byte(8) & 1)
        hints.xAxis = at(9);
    if (byte(8) & 2)
        hints.yAxis = at(11);
    if (const std::optional<LevelFinding> found = findLevel(source, hints)) {
        if (!std::isfinite(found->degrees) || std::fabs(found->degrees) > kSearchDegrees + 0.5)
            return QStringLiteral("a level angle of %1").arg(found->degrees);
        if (!found->horizontal && !found->vertical)
            return QStringLiteral("an angle found without a line");
    }
    for (const int i : {13, 15, 17}) {
        const QPointF pointed = at(i);
        if (const std::optional<QPointF> snapped = snapToLine(source, pointed)) {
            if (!std::isfinite(snapped->x()) || !std::isfinite(snapped->y()))
                return QStringLiteral("a snapped place that is no number");
            const double off = std::hypot(snapped->x() - pointed.x(), snapped->y() - pointed.y());
            if (off > kLineSnapRadius * 1.5)
                return QStringLiteral("snapped %1 pixels away").arg(off);
        }
    }
    const double degrees = (byte(19) - 128) / 10.0;
    const TurnedSource turned(std::make_shared<ImageSource>(image), degrees, qRgb(255, 255, 255));
    const QRect rect(byte(20) % w - 4, byte(21) % h - 4, 1 + byte(22) % 40, 1 + byte(23) % 40);
    const QImage piece = turned.region(rect);
    if (piece.size() != rect.intersected(image.rect()).size())
        return QStringLiteral("a turned region in the wrong size");
    return {};
}

} // namespace qm::fuzz
