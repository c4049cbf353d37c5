qm_add_test(tst_settings_file ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_settings_file.cpp core)
qm_add_test(tst_project_file ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_file.cpp core)

qm_add_test(tst_project_window ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_window.cpp ui)
