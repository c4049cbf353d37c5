foreach(t tst_modes tst_point_list)
  qm_add_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/app/${t}.cpp ui)
endforeach()
