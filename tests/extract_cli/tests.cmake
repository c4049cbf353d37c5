foreach(test tst_extract_cli tst_extract_output)
  qm_add_test(${test} ${CMAKE_CURRENT_SOURCE_DIR}/extract_cli/${test}.cpp pixels)
  add_dependencies(${test} quillmeter-extract)
  target_compile_definitions(${test} PRIVATE
    QM_EXTRACT_PROGRAM="$<TARGET_FILE:quillmeter-extract>")
endforeach()
