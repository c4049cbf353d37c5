target_sources(quillmeter_core PRIVATE
  common/numbers.h common/numbers.cpp
  common/twips_rect.h
  common/ansi_codec.h common/ansi_codec.cpp
  common/program_info.h common/program_info.cpp
  common/module1.h common/module1.cpp
  common/file_helpers.h common/file_helpers.cpp
)
# A write over the file-size limit fails instead of killing the program; Windows has no such
# signal.
if(WIN32)
  target_sources(quillmeter_core PRIVATE common/file_size_signal.h common/file_size_signal_win32.cpp)
else()
  target_sources(quillmeter_core PRIVATE common/file_size_signal.h common/file_size_signal.cpp)
endif()
