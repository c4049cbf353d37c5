# The page chooser of a PDF with more than one page.
target_sources(quillmeter_ui PRIVATE
  pages/frm_pages.h pages/frm_pages.cpp
)
