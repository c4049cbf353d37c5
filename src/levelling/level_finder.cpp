#include "levelling/level_finder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace {

// How many of the nearest (or longest) candidates are measured before giving up on a direction.
constexpr int kTries = 6;

// Distance from `p` to the stretch of the guessed line.
double distanceTo(const LineGuess &g, QPointF p) {
    const double along = g.vertical ? p.y() : p.x();
    const double across = g.vertical ? p.x() : p.y();
    const double a = std::clamp(along, g.from, g.to);
    const double off = (across - g.across(a)) / std::sqrt(1 + g.slope * g.slope);
    return std::hypot(off, along - a);
}

// Most positions along a real line give a centre; a band of text or a hatched area does not.
bool mostlyFound(const MeasuredLine &line) {
    return line.samples * 2 >= line.tried;
}

bool withinSearch(const MeasuredLine &line) {
    return std::fabs(std::atan(line.slope)) <= kSearchDegrees * std::numbers::pi / 180;
}

std::optional<MeasuredLine> measureNearest(const FullResolutionSource &picture,
                                           std::vector<LineGuess> guesses,
                                           const std::optional<QPointF> &hint, double minLength) {
    if (hint)
        std::stable_sort(guesses.begin(), guesses.end(),
                         [&](const LineGuess &a, const LineGuess &b) {
                             return distanceTo(a, *hint) < distanceTo(b, *hint);
                         });
    else
        std::stable_sort(
            guesses.begin(), guesses.end(),
            [](const LineGuess &a, const LineGuess &b) { return a.length() > b.length(); });
    int tries = 0;
    for (const LineGuess &g : guesses) {
        if (tries++ == kTries)
            break;
        const std::optional<MeasuredLine> line = measureLine(picture, g);
        // A few centres on a short stretch can fit any slope: one steeper than the search looks
        // for is not the line it found.
        if (line && line->length() >= minLength && mostlyFound(*line) && withinSearch(*line))
            return line;
    }
    return std::nullopt;
}

// A stretch of the line the slope makes climb by whole pixels at most this long: a flatter
// line's pattern (below) hardly changes along a stretch, so it cannot be averaged out.
constexpr double kLongestStretch = 600;

// `line`, measured about `along` over a stretch along which it climbs whole pixels across. A
// line's centre taken pixel by pixel is off by a pattern that repeats with every pixel it climbs
// (up to 0.02 pixel for a sharp line a fraction over whole pixels wide); over whole repeats the
// pattern averages out, and fitted beside the line it does not tilt it either. `line` itself
// where the line is too flat or too short for that.
MeasuredLine overWholeRepeats(const FullResolutionSource &picture, const MeasuredLine &line,
                              double along, double shortest) {
    const double climb = std::fabs(line.slope);
    if (climb * kLongestStretch < 1)
        return line;
    const double repeats = std::max(1.0, std::ceil(shortest * climb));
    const double stretch = std::round(repeats / climb);
    LineGuess g;
    g.vertical = line.vertical;
    g.offset = line.offset;
    g.slope = line.slope;
    g.halfWidth = std::max(0.5, line.width / 2);
    g.tolerance = 1.5;
    // First where the line reaches about `along`, then the stretch within that, centred on
    // `along` as far as the line allows.
    g.from = along - stretch;
    g.to = along + stretch;
    const std::optional<MeasuredLine> around = measureLine(picture, g);
    if (!around || !mostlyFound(*around) || around->length() < stretch)
        return line;
    g.from = std::clamp(std::floor(along - stretch / 2), std::ceil(around->from),
                        std::floor(around->to) - stretch);
    g.to = g.from + stretch;
    g.offset = around->offset;
    g.slope = around->slope;
    const std::optional<MeasuredLine> whole = measureLine(picture, g, true);
    return whole && mostlyFound(*whole) ? *whole : line;
}

} // namespace

std::optional<LevelFinding> findLevel(const FullResolutionSource &picture,
                                      const LevelHints &hints) {
    constexpr double kFraction = 1.0 / 3;
    const QSize size = picture.size();
    if (size.isEmpty())
        return std::nullopt;
    std::vector<LineGuess> horizontal, vertical;
    for (const LineGuess &g : findStraightLines(picture, kFraction))
        (g.vertical ? vertical : horizontal).push_back(g);
    LevelFinding found;
    found.horizontal =
        measureNearest(picture, horizontal, hints.xAxis, kFraction * size.width() * 0.9);
    found.vertical =
        measureNearest(picture, vertical, hints.yAxis, kFraction * size.height() * 0.9);
    if (!found.horizontal && !found.vertical)
        return std::nullopt;
    if (found.horizontal && found.vertical) {
        const MeasuredLine &h = *found.horizontal, &v = *found.vertical;
        const double apart = std::fabs(h.degrees - v.degrees);
        const double spread = std::hypot(h.sigmaDegrees, v.sigmaDegrees);
        // Axes that are not square to each other (a sheared scan): the X axis decides.
        if (apart <= std::max(0.05, 4 * spread)) {
            const double wh = 1 / (h.sigmaDegrees * h.sigmaDegrees);
            const double wv = 1 / (v.sigmaDegrees * v.sigmaDegrees);
            found.degrees = (h.degrees * wh + v.degrees * wv) / (wh + wv);
        } else {
            found.degrees = h.degrees;
        }
    } else {
        found.degrees = found.horizontal ? found.horizontal->degrees : found.vertical->degrees;
    }
    return found;
}

std::optional<double> findLevelAngle(const FullResolutionSource &picture, const LevelHints &hints) {
    const std::optional<LevelFinding> found = findLevel(picture, hints);
    return found ? std::optional<double>(found->degrees) : std::nullopt;
}

std::optional<QPointF> snapToLine(const FullResolutionSource &picture, QPointF pointed,
                                  int radius) {
    const double stretch = 3.0 * radius;
    // The nearer of the horizontal and the vertical line, with the foot of the perpendicular
    // from the pointed position along it.
    std::optional<MeasuredLine> best;
    double bestAlong = 0, bestFoot = 0, bestDistance = 1e300;
    for (const bool vertical : {false, true}) {
        LineGuess g;
        g.vertical = vertical;
        const double along = vertical ? pointed.y() : pointed.x();
        g.offset = vertical ? pointed.x() : pointed.y();
        g.from = along - stretch;
        g.to = along + stretch;
        g.halfWidth = 1;
        g.tolerance = radius;
        const std::optional<MeasuredLine> line = measureLine(picture, g);
        if (!line || !mostlyFound(*line) || !withinSearch(*line))
            continue;
        const double across = vertical ? pointed.x() : pointed.y();
        const double s = line->slope;
        const double t = (along + s * (across - line->offset)) / (1 + s * s);
        const double distance = std::fabs(across - line->across(along)) / std::sqrt(1 + s * s);
        if (distance > radius || distance >= bestDistance)
            continue;
        bestDistance = distance;
        best = line;
        bestAlong = along;
        bestFoot = t;
    }
    if (!best)
        return std::nullopt;
    const MeasuredLine exact = overWholeRepeats(picture, *best, bestAlong, 2 * stretch);
    const double c = exact.across(bestFoot);
    return best->vertical ? QPointF(c, bestFoot) : QPointF(bestFoot, c);
}

} // namespace qm
