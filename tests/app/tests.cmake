qm_add_test(tst_drawings ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_drawings.cpp ui)

qm_add_test(tst_hostile_inputs ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_hostile_inputs.cpp ui)

qm_add_test(tst_markers ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_markers.cpp ui)
qm_add_test(tst_keyboard ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_keyboard.cpp ui)

foreach(t tst_modes tst_point_list)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/app/${t}.cpp ui)
endforeach()

foreach(t tst_form1 tst_readout)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/app/${t}.cpp ui)
endforeach()
qm_add_test(tst_loupe_link ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_loupe_link.cpp ui)
qm_add_test(tst_main_window_loupe ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_main_window_loupe.cpp ui)
qm_add_test(tst_snapping ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_snapping.cpp ui)
qm_add_test(tst_levelling_window ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_levelling_window.cpp ui)
qm_add_test(tst_pdf_window ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_pdf_window.cpp ui)
