target_sources(quillmeter_core PRIVATE
  storage/file_helpers.h storage/file_helpers.cpp
)
