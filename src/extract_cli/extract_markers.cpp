#include "extract_cli/extract_markers.h"

namespace qm {

MarkerExtraction extractMarkers(const FullResolutionSource &, const ExtractOptions &) {
    // Marker finding over the whole plot is not part of the pixel code yet.
    return {MarkerExtraction::Status::NotBuilt, {}};
}

} // namespace qm
