/*
 * Shrinks a picture row by row with exact integer area weights. spans works out, for every output
 * column and row, which source pixels it covers and the weights of its partly covered first and
 * last ones. Each added row is reduced across into m_line and then weighted into m_acc for the
 * output row in progress. finishRow divides by the source area once that output row's last source
 * row is in. Rows must come from the top down, one call per source row.
 */
#include "picture/area_reducer.h"

#include <algorithm>

namespace qm {

// Output index o covers [o * source, (o + 1) * source) in units of which one source pixel has
// `target`: every weight is a whole number and the weights of one output sum to `source`.
std::vector<AreaReducer::Span> AreaReducer::spans(int source, int target) {
    std::vector<Span> out(static_cast<size_t>(target));
    for (int o = 0; o < target; ++o) {
        const int64_t begin = int64_t(o) * source;
        const int64_t end = begin + source;
        Span &s = out[size_t(o)];
        // Example: source 5, target 2. Output 0 covers source 0 (weight 2), 1 (weight 2) and 2
        // (weight 1). Output 1 covers 2 (weight 1), 3 (weight 2) and 4 (weight 2). Each sums to 5,
        // and every middle pixel weighs `target`.
        s.first = int(begin / target);
        s.last = int((end - 1) / target);
        if (s.first == s.last) {
            s.headPart = uint32_t(source);
            s.tailPart = 0;
        } else {
            s.headPart = uint32_t((int64_t(s.first) + 1) * target - begin);
            s.tailPart = uint32_t(end - int64_t(s.last) * target);
        }
    }
    return out;
}

// m_line and m_acc keep four sums per output column even with three channels; the fourth stays
// zero then.
AreaReducer::AreaReducer(QSize source, QSize target, int channels)
    : m_source(source), m_target(target), m_channels(channels),
      m_columns(spans(source.width(), target.width())),
      m_rows(spans(source.height(), target.height())), m_line(size_t(target.width()) * 4),
      m_acc(size_t(target.width()) * 4),
      m_image(target, channels == 4 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {}

namespace {

// Sums `count` pixels from `p` into s (premultiplied when they have alpha).
template <int channels> inline void sumPixels(const uchar *p, int count, uint64_t s[4]) {
    uint64_t r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < count; ++i, p += channels) {
        if constexpr (channels == 4) {
            const uint32_t pa = p[3];
            r += uint32_t(p[0]) * pa;
            g += uint32_t(p[1]) * pa;
            b += uint32_t(p[2]) * pa;
            a += pa;
        } else {
            r += p[0];
            g += p[1];
            b += p[2];
        }
    }
    s[0] = r;
    s[1] = g;
    s[2] = b;
    s[3] = a;
}

} // namespace

template <int channels> void AreaReducer::reduceAcross(const uchar *pixels) {
    const uint64_t whole = uint64_t(m_target.width());
    uint64_t *line = m_line.data();
    for (const Span &c : m_columns) {
        uint64_t head[4], mid[4] = {0, 0, 0, 0}, tail[4] = {0, 0, 0, 0};
        const uchar *p = pixels + size_t(c.first) * channels;
        sumPixels<channels>(p, 1, head);
        if (c.last > c.first) {
            sumPixels<channels>(p + channels, c.last - c.first - 1, mid);
            sumPixels<channels>(pixels + size_t(c.last) * channels, 1, tail);
        }
        for (int k = 0; k < 4; ++k)
            line[k] = head[k] * c.headPart + mid[k] * whole + tail[k] * c.tailPart;
        line += 4;
    }
}

void AreaReducer::addRow(const uchar *pixels) {
    // Rows past the source height are ignored, so extra calls never reach beyond m_rows.
    if (m_sourceRow >= m_source.height())
        return;
    // Across: each output column gets its head, whole middle and tail source pixels.
    if (m_channels == 4)
        reduceAcross<4>(pixels);
    else
        reduceAcross<3>(pixels);

    // Down: this row belongs to the output row in progress and, across its lower edge, to the
    // next one.
    const Span &r = m_rows[size_t(m_outRow)];
    const int y = m_sourceRow++;
    // A source row inside the span weighs the target height, just as across.
    const uint64_t weight = y == r.first  ? r.headPart
                            : y == r.last ? r.tailPart
                                          : uint64_t(m_target.height());
    const size_t n = m_acc.size();
    for (size_t i = 0; i < n; ++i)
        m_acc[i] += m_line[i] * weight;
    if (y != r.last)
        return;
    // finishRow reads m_acc before it is cleared.
    finishRow();
    std::fill(m_acc.begin(), m_acc.end(), 0);
    if (++m_outRow < m_target.height()) {
        const Span &next = m_rows[size_t(m_outRow)];
        // A source row split by the lower edge also starts the next output row, with that row's
        // head weight.
        if (next.first == y) {
            for (size_t i = 0; i < n; ++i)
                m_acc[i] = m_line[i] * next.headPart;
        }
    }
}

void AreaReducer::finishRow() {
    // The weights of one output pixel sum to source width times source height, so dividing by that
    // product gives the mean. Adding half first rounds to nearest: area 10 and sum 25 give (25 +
    // 5) / 10 = 3.
    const uint64_t area = uint64_t(m_source.width()) * uint64_t(m_source.height());
    auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(m_outRow));
    const uint64_t *acc = m_acc.data();
    if (m_channels == 4) {
        // The colour sums carry alpha (0 to 255) as a factor, so dividing by area × 255 yields
        // premultiplied colour, as the image's format expects.
        const uint64_t colourArea = area * 255;
        for (int x = 0; x < m_target.width(); ++x, acc += 4)
            out[x] =
                qRgba(int((acc[0] + colourArea / 2) / colourArea),
                      int((acc[1] + colourArea / 2) / colourArea),
                      int((acc[2] + colourArea / 2) / colourArea), int((acc[3] + area / 2) / area));
    } else {
        for (int x = 0; x < m_target.width(); ++x, acc += 4)
            out[x] = qRgb(int((acc[0] + area / 2) / area), int((acc[1] + area / 2) / area),
                          int((acc[2] + area / 2) / area));
    }
}

} // namespace qm
