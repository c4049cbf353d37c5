#pragma once

#include "picture/full_resolution_source.h"

#include <QString>
#include <memory>

namespace qm {

// A JPEG file read by region at full resolution, so a large picture never sits in memory whole.
// The file's bytes are kept as loaded. A JPEG can only be decoded from its top down, so decoders
// are parked at rows spread over the picture (`prepare` places them in the background) and a
// region is read by the nearest one above it. For files without an orientation transform.
class JpegRegionSource : public FullResolutionSource {
public:
    JpegRegionSource(const QString &path, QSize size);
    ~JpegRegionSource() override;

    QSize size() const override { return m_size; }
    QImage region(const QRect &rect) const override;
    // Starts parking decoders down the picture in the background; later calls do nothing.
    void prepare() const override;

    struct State;

private:
    QSize m_size;
    std::shared_ptr<State> m_state;
};

} // namespace qm
