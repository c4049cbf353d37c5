#include "extraction/marker_extraction.h"

#include "extraction/marker_candidates.h"
#include "extraction/marker_measurement.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace qm {
namespace {

// About this many pixels are read at once: a band across the plot area.
constexpr qint64 kBandPixels = 4'000'000;

// The pixels as RGB32; a picture with transparency lies on white paper.
QImage opaque(const QImage &pixels) {
    if (pixels.isNull() || !pixels.hasAlphaChannel())
        return pixels.convertToFormat(QImage::Format_RGB32);
    QImage out(pixels.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, pixels);
    return out;
}

} // namespace

std::optional<MarkerSample> sampleMarker(const FullResolutionSource &picture, QPointF at,
                                         int radius) {
    const QRect area = snapArea(at, radius).intersected(QRect(QPoint(), picture.size()));
    if (area.isEmpty())
        return std::nullopt;
    const QImage pixels = opaque(picture.region(area));
    if (pixels.size() != area.size())
        return std::nullopt;
    return findMarker(pixels, area.topLeft(), at, radius);
}

std::vector<QPointF> findMarkers(const FullResolutionSource &picture, const MarkerSample &sample,
                                 QRect box, int tolerance) {
    const QRect bounds(QPoint(), picture.size());
    box = box.intersected(bounds);
    if (box.isEmpty() || sample.bodyInk <= 0 || sample.patch.empty())
        return {};
    // Around each band, room for whole markers and for the lines that cross them.
    const int margin = int(std::ceil(sample.reach)) + lineLengthFor(sample) + 4;
    const int across = box.width() + 2 * margin;
    const int rows = int(std::clamp<qint64>(kBandPixels / across - 2 * margin, 64, 1024));
    const int bands = (box.height() + rows - 1) / rows;

    // Two bands at a time, each read, searched and measured on its own.
    std::vector<std::vector<MeasuredMarker>> found(static_cast<size_t>(bands));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b = next++; b < bands; b = next++) {
            const int top = box.top() + b * rows;
            const int bottom = std::min(top + rows, box.bottom() + 1);
            const QRect read =
                QRect(box.left() - margin, top - margin, across, bottom - top + 2 * margin)
                    .intersected(bounds);
            const QImage band = opaque(picture.region(read));
            if (band.size() != read.size())
                continue;
            found[size_t(b)] = measureMarkers(
                band, read.topLeft(),
                markerCandidates(band, read.topLeft(), sample, tolerance, top, bottom), sample,
                tolerance);
        }
    };
    std::thread helper(work);
    work();
    helper.join();
    std::vector<MeasuredMarker> measured;
    for (const std::vector<MeasuredMarker> &band : found)
        measured.insert(measured.end(), band.begin(), band.end());

    // Markers like the sample inside the box, each once: of two measured at one place, the
    // one more like the sample.
    const double size = std::max(sample.extent.width(), sample.extent.height());
    const double apart = std::max(1.0, 0.3 * size);
    std::erase_if(measured, [&](const MeasuredMarker &m) {
        return m.likeness < 0.75 || !QRectF(box).contains(m.centre);
    });
    std::sort(
        measured.begin(), measured.end(),
        [](const MeasuredMarker &a, const MeasuredMarker &b) { return a.likeness > b.likeness; });
    std::vector<QPointF> kept; // sorted by x
    for (const MeasuredMarker &m : measured) {
        const auto from = std::lower_bound(kept.begin(), kept.end(), m.centre.x() - apart,
                                           [](QPointF c, double x) { return c.x() < x; });
        bool alone = true;
        for (auto it = from; it != kept.end() && it->x() <= m.centre.x() + apart && alone; ++it)
            alone = QPointF::dotProduct(*it - m.centre, *it - m.centre) >= apart * apart;
        if (alone)
            kept.insert(std::upper_bound(kept.begin(), kept.end(), m.centre.x(),
                                         [](double x, QPointF c) { return x < c.x(); }),
                        m.centre);
    }
    // Equal x: the upper one first.
    std::stable_sort(kept.begin(), kept.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    return kept;
}

} // namespace qm
