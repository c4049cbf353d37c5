qm_add_test(tst_numbers ${CMAKE_CURRENT_SOURCE_DIR}/common/tst_numbers.cpp core)
qm_add_test(tst_ansi_codec ${CMAKE_CURRENT_SOURCE_DIR}/common/tst_ansi_codec.cpp core)
