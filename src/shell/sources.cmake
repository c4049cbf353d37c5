target_sources(quillmeter_core PRIVATE
  shell/registry_store.h
  shell/mod_registry.h shell/mod_registry.cpp
  shell/file_type_keys.h shell/file_type_keys.cpp
  shell/file_type_registration.h shell/file_type_registration.cpp
  shell/start_association.h shell/start_association.cpp
)
# The real registry on Windows; elsewhere the program's own store file, and a desktop entry
# so that the desktop opens project files with the program.
if(WIN32)
  target_sources(quillmeter_core PRIVATE shell/registry_store_win32.cpp)
  target_sources(quillmeter_core PRIVATE shell/desktop_integration.h shell/desktop_integration_win32.cpp)
  target_link_libraries(quillmeter_core PUBLIC advapi32)
else()
  target_sources(quillmeter_core PRIVATE
    shell/registry_store_file.h shell/registry_store_file.cpp
  )
  target_sources(quillmeter_core PRIVATE shell/desktop_integration.h shell/desktop_integration.cpp)
endif()
target_sources(quillmeter_ui PRIVATE
  shell/frm_file_association.h shell/frm_file_association.cpp
  shell/file_drop_filter.h shell/file_drop_filter.cpp
)
