qm_add_test(tst_picture_loading ${CMAKE_CURRENT_SOURCE_DIR}/picture/tst_picture_loading.cpp ui)
qm_add_test(tst_png_decoding ${CMAKE_CURRENT_SOURCE_DIR}/picture/tst_png_decoding.cpp ui)
target_link_libraries(tst_png_decoding PRIVATE PNG::PNG)
qm_add_test(tst_marker_snap ${CMAKE_CURRENT_SOURCE_DIR}/picture/tst_marker_snap.cpp pixels)
