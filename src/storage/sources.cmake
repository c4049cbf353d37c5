target_sources(quillmeter_core PRIVATE
  storage/file_helpers.h storage/file_helpers.cpp
  storage/project_file.h storage/project_file.cpp
  storage/settings_file.h storage/settings_file.cpp
)
target_sources(quillmeter_ui PRIVATE storage/form1_project.cpp)
