# The main window: Form1 and the controls only it uses.
target_sources(quillmeter_ui PRIVATE
  app/form1.h app/form1.cpp
  app/form1_readout.cpp app/form1_markers.cpp app/form1_keyboard.cpp app/form1_modes.cpp
  app/form1_point_list.cpp app/form1_picture.cpp app/form1_project.cpp app/form1_language.cpp
  app/form1_settings.cpp app/form1_shell.cpp app/form1_about.cpp app/form1_levelling.cpp
  app/form1_pdf.cpp app/form1_extraction.cpp
  app/select_all_edit.h app/select_all_edit.cpp
  app/key_sink_edit.h app/key_sink_edit.cpp
  app/icon_button.h app/icon_button.cpp
  app/marker_label.h app/marker_label.cpp
  app/frm_hilfe.h app/frm_hilfe.cpp
  app/program_style.h app/program_style.cpp
  app/picture_view.h app/picture_view.cpp
)
target_sources(quillmeter_ui PRIVATE app/loupe_link.h app/loupe_link.cpp)
