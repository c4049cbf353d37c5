#pragma once

#include "picture/full_resolution_source.h"

#include <QString>

namespace qm {

// A JPEG file read by region at full resolution: each call decodes only the rows down to the
// region's bottom and keeps the region's columns, so a large picture never sits in memory
// whole. For files without an orientation transform.
class JpegRegionSource : public FullResolutionSource {
public:
    JpegRegionSource(const QString &path, QSize size);

    QSize size() const override { return m_size; }
    QImage region(const QRect &rect) const override;

private:
    QString m_path;
    QSize m_size;
};

} // namespace qm
