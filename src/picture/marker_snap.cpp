#include "picture/marker_snap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {
namespace {

constexpr int kRing = 3; // width of the background ring beyond the search circle

int median(std::vector<int> values) {
    if (values.empty())
        return 0;
    const auto mid = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

} // namespace

QRect snapArea(QPointF pointed, int radius) {
    const int reach = radius + kRing + 1;
    const QPoint centre(int(std::floor(pointed.x())), int(std::floor(pointed.y())));
    return QRect(centre.x() - reach, centre.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

std::optional<QPointF> snapToMarker(const QImage &area, QPoint origin, QPointF pointed,
                                    int radius) {
    if (area.isNull() || radius <= 0)
        return std::nullopt;
    const QImage rgb = area.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // Distance of a pixel's centre from the pointed position, squared, in picture pixels.
    auto dist2 = [&](int x, int y) {
        const double dx = origin.x() + x + 0.5 - pointed.x();
        const double dy = origin.y() + y + 0.5 - pointed.y();
        return dx * dx + dy * dy;
    };
    const double inner = double(radius) * radius;
    const double outer = double(radius + kRing) * (radius + kRing);

    // The background is the median colour of the ring just outside the search circle.
    std::vector<int> rs, gs, bs;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const double d = dist2(x, y);
            if (d > inner && d <= outer) {
                rs.push_back(qRed(line[x]));
                gs.push_back(qGreen(line[x]));
                bs.push_back(qBlue(line[x]));
            }
        }
    }
    if (rs.size() < 8)
        return std::nullopt;
    const int br = median(rs), bg = median(gs), bb = median(bs);

    std::vector<int> diff(size_t(w) * h, -1); // -1 outside the search circle
    std::vector<int> ringDiff;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int d = std::abs(qRed(line[x]) - br) + std::abs(qGreen(line[x]) - bg) +
                          std::abs(qBlue(line[x]) - bb);
            const double r2 = dist2(x, y);
            if (r2 <= inner)
                diff[size_t(y) * w + x] = d;
            else if (r2 <= outer)
                ringDiff.push_back(d);
        }
    }
    // The background's own noise (grain, compression) decides what "clearly" means.
    std::sort(ringDiff.begin(), ringDiff.end());
    const int noise = ringDiff[ringDiff.size() * 9 / 10];
    const int clear = std::max(60, 3 * noise);
    const int faint = std::max(6, noise + noise / 2);

    // The blob starts at the clearly differing pixel nearest the pointed position.
    int seed = -1;
    double best = 0;
    for (int i = 0; i < w * h; ++i) {
        if (diff[size_t(i)] <= clear)
            continue;
        const double d = dist2(i % w, i / w);
        if (seed < 0 || d < best) {
            seed = i;
            best = d;
        }
    }
    if (seed < 0)
        return std::nullopt;

    std::vector<char> inBlob(size_t(w) * h, 0);
    std::vector<int> stack{seed}, members;
    inBlob[size_t(seed)] = 1;
    auto grow = [&](int threshold, std::vector<int> &frontier, std::vector<int> &added) {
        while (!frontier.empty()) {
            const int i = frontier.back();
            frontier.pop_back();
            added.push_back(i);
            const int x = i % w, y = i / w;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const int n = ny * w + nx;
                    if (!inBlob[size_t(n)] && diff[size_t(n)] > threshold) {
                        inBlob[size_t(n)] = 1;
                        frontier.push_back(n);
                    }
                }
        }
    };
    grow(clear, stack, members);
    // The anti-aliased rim is faint but part of the marker: without it the centre leans
    // towards the side where the rim happens to be darker.
    for (int step = 0; step < 2; ++step) {
        std::vector<int> rim;
        for (const int i : members) {
            const int x = i % w, y = i / w;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const int n = ny * w + nx;
                    if (!inBlob[size_t(n)] && diff[size_t(n)] > faint) {
                        inBlob[size_t(n)] = 1;
                        rim.push_back(n);
                    }
                }
        }
        members.insert(members.end(), rim.begin(), rim.end());
        if (rim.empty())
            break;
    }

    double sum = 0, sx = 0, sy = 0;
    for (const int i : members) {
        const double wgt = diff[size_t(i)];
        sum += wgt;
        sx += wgt * (i % w + 0.5);
        sy += wgt * (i / w + 0.5);
    }
    if (sum <= 0)
        return std::nullopt;
    return QPointF(origin.x() + sx / sum, origin.y() + sy / sum);
}

} // namespace qm
