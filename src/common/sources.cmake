target_sources(quillmeter_core PRIVATE
  common/numbers.h common/numbers.cpp
  common/twips_rect.h
  common/ansi_codec.h common/ansi_codec.cpp
  common/program_info.h common/program_info.cpp
  common/module1.h common/module1.cpp
  common/file_helpers.h common/file_helpers.cpp
)
