qm_add_test(tst_page_chooser ${CMAKE_CURRENT_SOURCE_DIR}/pages/tst_page_chooser.cpp ui)
qm_add_test(tst_pdf_messages ${CMAKE_CURRENT_SOURCE_DIR}/pages/tst_pdf_messages.cpp ui)
