#pragma once

#include <QPointF>
#include <QSize>
#include <optional>

namespace qm {

// The turn that levels a picture. Its angle is the chart's turn in the picture as loaded, in
// degrees, counter-clockwise as seen on screen positive (a chart turned clockwise by 1° has
// -1); the levelled picture shows the picture turned back by it about the picture's centre
// (W/2, H/2), in the same size. Positions are picture pixels, pixel i covering [i, i + 1).
class LevelTurn {
public:
    LevelTurn() = default;
    LevelTurn(QSize size, double degrees);

    QSize size() const { return m_size; }
    double degrees() const { return m_degrees; }
    // True for angle 0: the levelled picture is the picture as loaded.
    bool isNone() const { return m_degrees == 0; }

    // Where the point at `levelled` in the levelled picture lies in the picture as loaded.
    QPointF toOriginal(QPointF levelled) const;
    // Where the point at `original` in the picture as loaded lies in the levelled picture.
    QPointF toLevelled(QPointF original) const;

    double cosine() const { return m_cos; }
    double sine() const { return m_sin; }

private:
    QSize m_size;
    double m_degrees = 0;
    double m_cos = 1;
    double m_sin = 0;
};

// Levelling turns pictures by at most this many degrees either way; a picture turned further
// is to be turned in a picture editor first.
inline constexpr double kMaxLevelDegrees = 10.0;

// The level angle of the line through two points, in the convention of LevelTurn: a line
// that differs more in Y than in X is taken as one that should be vertical, any other as one
// that should be horizontal. Empty for two equal points.
std::optional<double> levelAngleOfLine(QPointF a, QPointF b);

} // namespace qm
