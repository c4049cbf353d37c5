#include "extraction/cross_section.h"

#include <algorithm>
#include <cmath>

namespace qm {

CrossSection::Result CrossSection::measure(const std::vector<Pixel> &pixels, int first,
                                           double expected, double reach, double floor) {
    Result result;
    const int n = int(pixels.size());
    auto core = [&](int i) {
        return pixels[size_t(i)].matches && pixels[size_t(i)].cover >= kCore;
    };
    // Distance from the expected place to the pixels [a, b].
    auto distance = [&](int a, int b) {
        const double lo = first + a, hi = first + b + 1;
        return expected < lo ? lo - expected : expected > hi ? expected - hi : 0.0;
    };

    for (int i = 0; i < n; ++i)
        if (pixels[size_t(i)].matches && distance(i, i) <= reach)
            result.peak = std::max(result.peak, pixels[size_t(i)].cover);

    int bestA = -1, bestB = -1;
    double best = 0;
    for (int i = 0; i < n;) {
        if (!core(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && core(j + 1))
            ++j;
        const double d = distance(i, j);
        if (d <= reach && (bestA < 0 || d < best)) {
            bestA = i;
            bestB = j;
            best = d;
        }
        i = j + 1;
    }
    if (bestA < 0) {
        // A line of another colour where this one should be: a crossing, not a gap.
        for (int i = 0; i < n; ++i)
            if (!pixels[size_t(i)].matches && pixels[size_t(i)].strength >= kCore &&
                distance(i, i) <= reach)
                result.kind = Kind::Disturbed;
        return result;
    }

    // The faint rim belongs to the line as far as the covers keep falling. Another line's core
    // close by (of this colour behind a valley, or of another colour) makes the cut disturbed;
    // faint noise beyond the rim (compression ringing) just ends it.
    bool clean = true;
    auto otherLineFrom = [&](int i, int step) {
        for (int k = 0; k < 3 && i >= 0 && i < n; ++k, i += step) {
            const Pixel &p = pixels[size_t(i)];
            if (p.strength >= kCore && (!p.matches || p.cover >= kCore))
                return true;
        }
        return false;
    };
    auto rim = [&](int from, int step) {
        int i = from;
        while (true) {
            const int next = i + step;
            if (next < 0 || next >= n) {
                // The cut ends inside the line, unless only a faint tail (blur, compression)
                // is left.
                if (pixels[size_t(i)].cover > kTail)
                    clean = false;
                return i;
            }
            const Pixel &p = pixels[size_t(next)];
            const bool stops =
                !p.matches || p.cover <= floor || p.cover > pixels[size_t(i)].cover + floor;
            if (stops) {
                if (otherLineFrom(next, step))
                    clean = false;
                return i;
            }
            i = next;
        }
    };
    const int a = rim(bestA, -1);
    const int b = rim(bestB, 1);

    double sum = 0, moment = 0;
    for (int i = a; i <= b; ++i) {
        // Noise up to the floor would pull the centre towards the wider side of the rim.
        const double w = std::max(0.0, pixels[size_t(i)].cover - floor);
        sum += w;
        moment += w * (first + i + 0.5);
    }
    if (sum <= 0)
        return result;
    result.kind = clean ? Kind::Clean : Kind::Disturbed;
    result.centre = moment / sum;
    result.mass = sum;
    return result;
}

} // namespace qm
