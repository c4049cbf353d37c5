#pragma once

#include "levelling/level_turn.h"
#include "picture/full_resolution_source.h"

#include <QRgb>
#include <memory>

namespace qm {

// A picture levelled: the pixels of another source turned back by its level angle about the
// picture's centre, in the same size, resampled bicubically from that source's own pixels.
// Corners that come from beyond the picture get the background colour. A region is read from
// the source block by block, so no request holds the source a second time whole.
class TurnedSource : public FullResolutionSource {
public:
    // Output pixels resampled from one read of the source, per side.
    static constexpr int kBlock = 512;

    // `degrees` as LevelTurn has it; `background` is an opaque or transparent colour (not
    // premultiplied).
    TurnedSource(std::shared_ptr<const FullResolutionSource> picture, double degrees,
                 QRgb background);

    QSize size() const override { return m_turn.size(); }
    QImage region(const QRect &rect) const override;
    void prepare() const override { m_picture->prepare(); }

    const FullResolutionSource *original() const override { return m_picture.get(); }
    QPointF toOriginal(QPointF position) const override { return m_turn.toOriginal(position); }
    QPointF fromOriginal(QPointF position) const override { return m_turn.toLevelled(position); }

    const LevelTurn &turn() const { return m_turn; }
    QRgb background() const { return m_background; }

private:
    std::shared_ptr<const FullResolutionSource> m_picture;
    LevelTurn m_turn;
    QRgb m_background;
};

// The picture levelled by `degrees`: the source itself for 0, so its pixels stay byte for
// byte as loaded, else a TurnedSource.
std::shared_ptr<const FullResolutionSource>
levelledSource(std::shared_ptr<const FullResolutionSource> picture, double degrees,
               QRgb background);

} // namespace qm
