qm_add_test(tst_markers ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_markers.cpp ui)
qm_add_test(tst_keyboard ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_keyboard.cpp ui)
