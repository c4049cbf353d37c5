target_sources(quillmeter_core PRIVATE
  shell/registry_store.h
  shell/mod_registry.h shell/mod_registry.cpp
  shell/file_type_registration.h shell/file_type_registration.cpp
)
# The real registry on Windows; elsewhere the program's own store file.
if(WIN32)
  target_sources(quillmeter_core PRIVATE shell/registry_store_win32.cpp)
  target_link_libraries(quillmeter_core PUBLIC advapi32)
else()
  target_sources(quillmeter_core PRIVATE
    shell/registry_store_file.h shell/registry_store_file.cpp
  )
endif()
target_sources(quillmeter_ui PRIVATE shell/form1_shell.cpp)
