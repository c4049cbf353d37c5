qm_add_test(tst_about ${CMAKE_CURRENT_SOURCE_DIR}/about/tst_about.cpp ui)
# The manual beside the program in the build folder.
target_compile_definitions(tst_about PRIVATE QM_PROGRAM_DIR="$<TARGET_FILE_DIR:quillmeter>")
