qm_add_test(tst_extract_cli ${CMAKE_CURRENT_SOURCE_DIR}/extract_cli/tst_extract_cli.cpp pixels)
add_dependencies(tst_extract_cli quillmeter-extract)
target_compile_definitions(tst_extract_cli PRIVATE
  QM_EXTRACT_PROGRAM="$<TARGET_FILE:quillmeter-extract>")
