# Extraction: all markers like a sample, curves traced across their width; pixels only.
target_sources(quillmeter_pixels PRIVATE
  extraction/tile_reader.h extraction/tile_reader.cpp
  extraction/line_colour.h extraction/line_colour.cpp
  extraction/cross_section.h extraction/cross_section.cpp
  extraction/local_fit.h extraction/local_fit.cpp
  extraction/curve_tracer.h extraction/curve_tracer.cpp
  extraction/curve_sampling.h extraction/curve_sampling.cpp
  extraction/marker_candidates.h extraction/marker_candidates.cpp
  extraction/marker_extraction.h extraction/marker_extraction.cpp
  extraction/marker_measurement.h extraction/marker_measurement.cpp
)
