target_sources(quillmeter_core PRIVATE
  calibration/statistics.h calibration/statistics.cpp
  calibration/tilt_correction.h calibration/tilt_correction.cpp
)
target_sources(quillmeter_core PRIVATE calibration/calibration.h calibration/calibration.cpp)
target_sources(quillmeter_core PRIVATE
  calibration/plot_mapping.h calibration/plot_mapping.cpp
  calibration/picture_placement.h calibration/picture_placement.cpp
  calibration/readout.h calibration/readout.cpp
)
target_sources(quillmeter_core PRIVATE calibration/marker_geometry.h calibration/marker_geometry.cpp)
