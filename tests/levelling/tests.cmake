qm_add_test(tst_turned_source ${CMAKE_CURRENT_SOURCE_DIR}/levelling/tst_turned_source.cpp pixels)
qm_add_test(tst_level_finder ${CMAKE_CURRENT_SOURCE_DIR}/levelling/tst_level_finder.cpp pixels)
