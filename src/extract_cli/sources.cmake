# quillmeter-extract: extraction on the command line, without a display; no widgets.
qt_add_executable(quillmeter-extract
  extract_cli/main.cpp
  extract_cli/extract_options.h extract_cli/extract_options.cpp
  extract_cli/extract_markers.h extract_cli/extract_markers.cpp
  extract_cli/extract_texts.h extract_cli/extract_texts.cpp
)
# The language file built in: its English texts stand in when the file beside the tool is
# missing, so a message never comes out as its bare key.
qt_add_resources(quillmeter-extract extract_texts PREFIX /extract
  BASE ${PROJECT_SOURCE_DIR}/resources FILES ${PROJECT_SOURCE_DIR}/resources/Sprachen.txt)
target_link_libraries(quillmeter-extract PRIVATE quillmeter_pixels quillmeter_core)
set_target_properties(quillmeter-extract PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_OUTPUT_DIR})
qm_warnings(quillmeter-extract)
