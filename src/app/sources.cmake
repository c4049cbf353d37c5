target_sources(quillmeter_ui PRIVATE app/drawings.h app/drawings.cpp app/drawing_kit.h app/drawing_kit.cpp app/drawings_cursors.cpp)
target_sources(quillmeter_ui PRIVATE
  app/form1.h app/form1.cpp app/form1_readout.cpp
  app/twips.h app/twips.cpp
  app/key_codes.h app/key_codes.cpp
  app/select_all_edit.h app/select_all_edit.cpp
  app/key_sink_edit.h app/key_sink_edit.cpp
  app/icon_button.h app/icon_button.cpp
  app/marker_label.h app/marker_label.cpp
)
target_sources(quillmeter_ui PRIVATE
  app/form1_markers.cpp app/form1_keyboard.cpp app/form1_modes.cpp app/form1_point_list.cpp
)
target_sources(quillmeter_ui PRIVATE app/message_box.h app/message_box.cpp)
target_sources(quillmeter_ui PRIVATE app/palette.h app/palette.cpp)
target_sources(quillmeter_ui PRIVATE app/frm_hilfe.h app/frm_hilfe.cpp)
target_sources(quillmeter_ui PRIVATE app/placement.h app/placement.cpp)
target_sources(quillmeter_ui PRIVATE app/lazy_pixmap.h app/lazy_pixmap.cpp)
target_sources(quillmeter_ui PRIVATE app/program_style.h app/program_style.cpp)
target_sources(quillmeter_ui PRIVATE app/loupe_link.h app/loupe_link.cpp)
