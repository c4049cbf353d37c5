qm_add_test(tst_language_lookup ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_language_lookup.cpp core)
qm_add_test(tst_language_file ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_language_file.cpp core)
target_compile_definitions(tst_language_file PRIVATE
  QM_OUTPUT_DIR="${QM_OUTPUT_DIR}")

qm_add_test(tst_window_language ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_window_language.cpp ui)
qm_add_test(tst_window_texts ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_window_texts.cpp ui)
qm_add_test(tst_message_texts ${CMAKE_CURRENT_SOURCE_DIR}/lang/tst_message_texts.cpp ui)
