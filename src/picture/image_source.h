#pragma once

#include "picture/full_resolution_source.h"

namespace qm {

// Full-resolution pixels held whole in memory: a pasted picture or one decoded unreduced.
class ImageSource : public FullResolutionSource {
public:
    explicit ImageSource(const QImage &image);

    QSize size() const override { return m_image.size(); }
    QImage region(const QRect &rect) const override;

private:
    QImage m_image; // RGB32 or ARGB32
};

} // namespace qm
