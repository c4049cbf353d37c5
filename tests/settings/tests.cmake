foreach(t tst_settings_dialog tst_equal_scale tst_pdf_resolution_box)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/settings/${t}.cpp ui)
endforeach()
