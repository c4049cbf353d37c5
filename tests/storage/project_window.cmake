qm_add_test(tst_project_window ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_window.cpp ui)
