qm_add_test(tst_region_sources ${CMAKE_CURRENT_SOURCE_DIR}/loupe/tst_region_sources.cpp ui)
qm_add_test(tst_loupe_window ${CMAKE_CURRENT_SOURCE_DIR}/loupe/tst_loupe_window.cpp ui)
qm_add_test(tst_loupe_pdf ${CMAKE_CURRENT_SOURCE_DIR}/loupe/tst_loupe_pdf.cpp ui)
