qm_add_test(tst_hostile_inputs ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_hostile_inputs.cpp ui)
