qm_add_test(tst_statistics ${CMAKE_CURRENT_SOURCE_DIR}/calibration/tst_statistics.cpp core)
qm_add_test(tst_marker_geometry ${CMAKE_CURRENT_SOURCE_DIR}/calibration/tst_marker_geometry.cpp core)
qm_add_test(tst_plot_mapping ${CMAKE_CURRENT_SOURCE_DIR}/calibration/tst_plot_mapping.cpp core)
