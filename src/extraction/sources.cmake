# Extraction: all markers like a sample, curves traced across their width; pixels only.
target_sources(quillmeter_pixels PRIVATE
  extraction/marker_candidates.h extraction/marker_candidates.cpp
  extraction/marker_extraction.h extraction/marker_extraction.cpp
  extraction/marker_measurement.h extraction/marker_measurement.cpp
)
