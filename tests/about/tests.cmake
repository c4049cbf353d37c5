qm_add_test(tst_about ${CMAKE_CURRENT_SOURCE_DIR}/about/tst_about.cpp ui)
