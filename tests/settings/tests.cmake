foreach(t tst_settings_dialog tst_equal_scale)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/settings/${t}.cpp ui)
endforeach()
