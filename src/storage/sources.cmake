target_sources(quillmeter_core PRIVATE
  storage/project_file.h storage/project_file.cpp
  storage/settings_file.h storage/settings_file.cpp
  storage/pdf_settings.h storage/pdf_settings.cpp storage/pdf_resolution.h
  storage/page_project_name.h storage/page_project_name.cpp
)
