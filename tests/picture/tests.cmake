qm_add_test(tst_picture_loading ${CMAKE_CURRENT_SOURCE_DIR}/picture/tst_picture_loading.cpp ui)
