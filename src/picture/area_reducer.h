#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace qm {

// Shrinks a picture fed row by row with an exact area filter: every output pixel is the mean of
// the source area it covers, partly covered source pixels weighted by the part they cover.
// Sums are kept in integers, so the result is the exactly rounded mean. Transparent pictures
// are averaged premultiplied, as drawing them blends them.
class AreaReducer {
public:
    // `source` is at least `target` in both directions; `channels` is 3 (R, G, B: opaque) or 4
    // (R, G, B, A).
    AreaReducer(QSize source, QSize target, int channels);

    // Adds the next source row.
    void addRow(const uchar *pixels);

    // The reduced picture (RGB32, or ARGB32_Premultiplied with alpha); complete once every
    // source row has been added.
    const QImage &image() const { return m_image; }

private:
    struct Span {
        int first;         // first source index covered
        int last;          // last source index covered
        uint32_t headPart; // weight of `first` (the whole span when first == last)
        uint32_t tailPart; // weight of `last`
    };
    static std::vector<Span> spans(int source, int target);
    template <int channels> void reduceAcross(const uchar *pixels);
    void finishRow();

    QSize m_source;
    QSize m_target;
    int m_channels;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    std::vector<uint64_t> m_line; // the current source row reduced across
    std::vector<uint64_t> m_acc;  // weighted sums of the output row in progress
    int m_sourceRow = 0;
    int m_outRow = 0;
    QImage m_image;
};

} // namespace qm
