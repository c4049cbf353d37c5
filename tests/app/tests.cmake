qm_add_test(tst_drawings ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_drawings.cpp ui)
