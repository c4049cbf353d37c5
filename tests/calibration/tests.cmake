qm_add_test(tst_statistics ${CMAKE_CURRENT_SOURCE_DIR}/calibration/tst_statistics.cpp core)
