qm_add_test(tst_encoded_file ${CMAKE_CURRENT_SOURCE_DIR}/text/tst_encoded_file.cpp core)
