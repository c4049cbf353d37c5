/*
 * Turns a loaded picture back by its level angle. backgroundColour picks the paper colour that
 * fills what the turn uncovers, turnedCopySize bounds the turned copy by the screen, and
 * turnShownCopy resamples the shown copy in bands of rows on several threads. levelPicture finds
 * the background once and hands it to both the turned copy and the turned full-resolution source.
 */
#include "levelling/levelled_picture.h"

#include "levelling/level_turn.h"
#include "levelling/turn_resampler.h"
#include "levelling/turned_source.h"
#include "picture/image_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace qm {

QRgb backgroundColour(const QImage &image) {
    if (image.isNull())
        return qRgb(255, 255, 255);
    const int w = image.width(), h = image.height();
    // Strips are two pixels deep, or shallower on a picture under two pixels wide or high.
    const int depth = std::min({2, w, h});
    std::array<std::array<int, 256>, 4> counts{};
    int total = 0;
    const auto add = [&](const QRect &strip) {
        const QImage pixels = image.copy(strip).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                ++counts[0][qRed(line[x])];
                ++counts[1][qGreen(line[x])];
                ++counts[2][qBlue(line[x])];
                ++counts[3][qAlpha(line[x])];
                ++total;
            }
        }
    };
    add(QRect(0, 0, w, depth));
    // The bottom strip starts no higher than `depth`, so it never overlaps the top strip; for h =
    // 3 it is row 2 alone.
    if (h > depth)
        add(QRect(0, std::max(depth, h - depth), w, std::min(depth, h - depth)));
    // Side strips cover only the rows between the top and bottom strips, so no pixel is counted
    // twice.
    const int inner = h - 2 * depth;
    if (inner > 0) {
        add(QRect(0, depth, depth, inner));
        if (w > depth)
            add(QRect(std::max(depth, w - depth), depth, std::min(depth, w - depth), inner));
    }
    int median[4];
    for (int c = 0; c < 4; ++c) {
        int seen = 0, value = 0;
        // Steps up until the running count reaches half the total: with 10 pixels, the value at
        // which the count reaches 5 is the median.
        while (value < 255 && (seen += counts[c][value]) * 2 < total)
            ++value;
        median[c] = value;
    }
    return qRgba(median[0], median[1], median[2], median[3]);
}

QSize turnedCopySize(QSize shown, QSize screen) {
    if (shown.isEmpty() || screen.isEmpty())
        return shown;
    // The larger of the two ratios keeps the reduced copy covering the screen both ways: 4000×3000
    // shown on 1920×1080 gives f = 0.48 and 1920×1440.
    const double f =
        std::max(double(screen.width()) / shown.width(), double(screen.height()) / shown.height());
    if (f >= 1)
        return shown;
    return QSize(std::max(1, int(std::ceil(shown.width() * f))),
                 std::max(1, int(std::ceil(shown.height() * f))));
}

QImage turnShownCopy(const QImage &shown, QSize pictureSize, double degrees, QRgb background,
                     QSize screen) {
    if (degrees == 0 || shown.isNull() || pictureSize.isEmpty())
        return shown;
    const bool alpha = shown.hasAlphaChannel();
    QImage source =
        shown.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // An opaque RGB32 image's alpha byte is always 0xFF, so reading it as premultiplied ARGB
    // leaves every pixel unchanged and the resampler deals with one format.
    if (!alpha)
        source.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize outSize = turnedCopySize(shown.size(), screen);
    QImage out(outSize, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || out.isNull())
        return {};
    // An opaque result takes the background without its alpha.
    if (!alpha)
        background = qRgb(qRed(background), qGreen(background), qBlue(background));

    // Turned pixel (i, j) has its centre at ((i + 0.5) / ox, (j + 0.5) / oy) in the picture;
    // the shown copy's pixel (i, j) at ((i + 0.5) / sx, (j + 0.5) / sy).
    const LevelTurn turn(pictureSize, degrees);
    const double sx = double(shown.width()) / pictureSize.width();
    const double sy = double(shown.height()) / pictureSize.height();
    const double ox = double(outSize.width()) / pictureSize.width();
    const double oy = double(outSize.height()) / pictureSize.height();
    // Maps a turned pixel to a fractional index into the shown copy, whose pixel centres lie at
    // +0.5. The mapping is affine, so the origin and one step right and one step down describe it
    // wholly.
    const auto index = [&](double i, double j) {
        const QPointF q = turn.toOriginal(QPointF((i + 0.5) / ox, (j + 0.5) / oy));
        return QPointF(q.x() * sx - 0.5, q.y() * sy - 0.5);
    };
    const QPointF origin = index(0, 0), right = index(1, 0) - origin, down = index(0, 1) - origin;
    const SourceMap map{origin.x(), right.x(), down.x(), origin.y(), right.y(), down.y()};

    // At least one thread, at most one per 64 rows and no more than the cores: 300 rows on 8 cores
    // gives 4 threads of 75 rows.
    const int threads =
        std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, out.height() / 64));
    const int rowsEach = (out.height() + threads - 1) / threads;
    const QRgb premultiplied = qPremultiply(background);
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        const QRect rows(0, t * rowsEach, out.width(),
                         std::min(rowsEach, out.height() - t * rowsEach));
        if (!rows.isEmpty())
            workers.emplace_back([&, rows] {
                resampleTurned(source, QPoint(0, 0), shown.size(), map, premultiplied, out, rows);
            });
    }
    // The first band is done on the calling thread; the workers are joined before `out` is
    // returned, since they write into it by reference.
    resampleTurned(source, QPoint(0, 0), shown.size(), map, premultiplied, out,
                   QRect(0, 0, out.width(), std::min(rowsEach, out.height())));
    for (std::thread &w : workers)
        w.join();
    if (!alpha)
        out.reinterpretAsFormat(QImage::Format_RGB32);
    return out;
}

LoadedPicture levelPicture(const LoadedPicture &picture, double degrees, QSize screen) {
    if (degrees == 0 || picture.image.isNull())
        return picture;
    const QRgb background = backgroundColour(picture.image);
    LoadedPicture out;
    out.pixelSize = picture.pixelSize;
    out.image = turnShownCopy(picture.image, picture.pixelSize, degrees, background, screen);
    // A picture held whole is turned as a source too, so what measures it can reach the
    // pixels as loaded.
    out.full =
        levelledSource(picture.full ? picture.full : std::make_shared<ImageSource>(picture.image),
                       degrees, background);
    return out;
}

} // namespace qm
