# The page chooser of a PDF with more than one page, and the messages about PDFs.
target_sources(quillmeter_ui PRIVATE
  pages/frm_pages.h pages/frm_pages.cpp
  pages/pdf_messages.h pages/pdf_messages.cpp
)
