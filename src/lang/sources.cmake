target_sources(quillmeter_core PRIVATE
  lang/language_lookup.h lang/language_lookup.cpp
  lang/message_texts.h lang/message_texts.cpp
)

# The language file lives beside the executable.
configure_file(${PROJECT_SOURCE_DIR}/resources/Sprachen.txt ${QM_OUTPUT_DIR}/Sprachen.txt COPYONLY)
target_sources(quillmeter_ui PRIVATE lang/text_targets.h lang/text_targets.cpp)
