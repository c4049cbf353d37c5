target_sources(quillmeter_ui PRIVATE
  extract_window/extract_settings.h extract_window/extract_settings.cpp
  extract_window/frm_extract.h extract_window/frm_extract.cpp
)
