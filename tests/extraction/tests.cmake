qm_add_test(tst_curve_tracer ${CMAKE_CURRENT_SOURCE_DIR}/extraction/tst_curve_tracer.cpp pixels)
qm_add_test(tst_curve_sampling ${CMAKE_CURRENT_SOURCE_DIR}/extraction/tst_curve_sampling.cpp pixels)
qm_add_test(tst_marker_extraction ${CMAKE_CURRENT_SOURCE_DIR}/extraction/tst_marker_extraction.cpp pixels)
