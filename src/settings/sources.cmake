target_sources(quillmeter_ui PRIVATE
  settings/settings_host.h
  settings/frm_settings.h settings/frm_settings.cpp
  settings/pointer_shapes.h settings/pointer_shapes.cpp
)
target_sources(quillmeter_ui PRIVATE settings/click_label.h settings/click_label.cpp)
