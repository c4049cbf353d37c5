/*
 * Finds every marker like the sample at the requested point, applying any colour, box and
 * tolerance from the command line; NoneAt means either no sample there or no match.
 */
#include "extract_cli/extract_markers.h"

#include "extraction/marker_extraction.h"

#include <cmath>

namespace qm {

MarkerExtraction extractMarkers(const FullResolutionSource &source, const ExtractOptions &options) {
    std::optional<MarkerSample> sample = sampleMarker(source, options.at);
    if (!sample)
        return {MarkerExtraction::Status::NoneAt, {}};
    // A colour given on the command line overrides the one the sample's pixels show.
    if (options.colour)
        sample->colour = *options.colour;
    const QRect box =
        options.box ? boxPixels(*options.box, source.size()) : QRect(QPoint(0, 0), source.size());
    // An unset tolerance takes the default; a given one is rounded, so 2.5 becomes 3.
    const int tolerance =
        options.tolerance ? int(std::lround(*options.tolerance)) : kDefaultMarkerTolerance;
    MarkerExtraction found;
    found.centres = findMarkers(source, *sample, box, tolerance);
    found.status =
        found.centres.empty() ? MarkerExtraction::Status::NoneAt : MarkerExtraction::Status::Found;
    return found;
}

} // namespace qm
