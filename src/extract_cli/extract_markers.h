#pragma once

#include "extract_cli/extract_options.h"
#include "picture/full_resolution_source.h"

#include <QPointF>
#include <vector>

namespace qm {

// Every marker like the one at --at, for the command line.
struct MarkerExtraction {
    enum class Status { Found, NoneAt };
    Status status = Status::NoneAt;
    std::vector<QPointF> centres; // picture positions, in the order they are printed
};

// The one place the command line asks for markers.
MarkerExtraction extractMarkers(const FullResolutionSource &source, const ExtractOptions &options);

} // namespace qm
