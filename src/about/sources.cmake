target_sources(quillmeter_ui PRIVATE
  about/frm_about.h about/frm_about.cpp
)
