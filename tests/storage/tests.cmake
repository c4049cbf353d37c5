qm_add_test(tst_settings_file ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_settings_file.cpp core)
qm_add_test(tst_project_file ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_file.cpp core)

qm_add_test(tst_project_window ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_window.cpp ui)
# Writers under a file-size limit; the limit, the desktop entry and the store file are Unix's.
if(NOT WIN32)
  qm_add_test(tst_full_disk ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_full_disk.cpp core)
endif()
qm_add_test(tst_project_block ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_project_block.cpp core)
# Writers whose file is a symbolic link; links, FIFOs and device nodes are Unix's. The loupe's
# writer lives beside its window.
if(NOT WIN32)
  qm_add_test(tst_writer_links ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_writer_links.cpp ui)
endif()
qm_add_test(tst_page_project_name ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_page_project_name.cpp core)
qm_add_test(tst_pdf_settings ${CMAKE_CURRENT_SOURCE_DIR}/storage/tst_pdf_settings.cpp core)
