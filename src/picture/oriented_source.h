#pragma once

#include "picture/full_resolution_source.h"

#include <QImageIOHandler>
#include <memory>

namespace qm {

// A source read in the file's own orientation, shown turned as its orientation tag asks: regions
// are asked for in the turned picture's pixels, as the shown copy has them.
class OrientedSource : public FullResolutionSource {
public:
    OrientedSource(std::shared_ptr<const FullResolutionSource> stored,
                   QImageIOHandler::Transformations turn);

    QSize size() const override;
    QImage region(const QRect &rect) const override;
    void prepare() const override { m_stored->prepare(); }

private:
    // The file's pixel that shows at `shown`.
    QPoint storedPixel(QPoint shown) const;

    std::shared_ptr<const FullResolutionSource> m_stored;
    QImageIOHandler::Transformations m_turn;
};

} // namespace qm
