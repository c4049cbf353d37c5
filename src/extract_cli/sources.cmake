# quillmeter-extract: extraction on the command line, without a display; no widgets.
qt_add_executable(quillmeter-extract
  extract_cli/main.cpp
  extract_cli/extract_options.h extract_cli/extract_options.cpp
  extract_cli/extract_markers.h extract_cli/extract_markers.cpp
)
target_link_libraries(quillmeter-extract PRIVATE quillmeter_pixels quillmeter_core)
set_target_properties(quillmeter-extract PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_OUTPUT_DIR})
qm_warnings(quillmeter-extract)
