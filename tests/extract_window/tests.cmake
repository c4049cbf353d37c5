qm_add_test(tst_extract_window ${CMAKE_CURRENT_SOURCE_DIR}/extract_window/tst_extract_window.cpp ui)
