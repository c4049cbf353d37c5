qm_add_test(tst_window_language ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_window_language.cpp ui)
