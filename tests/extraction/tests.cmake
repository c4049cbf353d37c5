qm_add_test(tst_marker_extraction ${CMAKE_CURRENT_SOURCE_DIR}/extraction/tst_marker_extraction.cpp pixels)
