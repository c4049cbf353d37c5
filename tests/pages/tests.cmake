qm_add_test(tst_page_chooser ${CMAKE_CURRENT_SOURCE_DIR}/pages/tst_page_chooser.cpp ui)
