target_sources(quillmeter_core PRIVATE
  text/encoded_file.h text/encoded_file.cpp
)
