foreach(t tst_form1 tst_readout)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/app/${t}.cpp ui)
endforeach()
