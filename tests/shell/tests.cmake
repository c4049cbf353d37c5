# The registry tests run against the program's own store file, which Windows does not use.
if(NOT WIN32)
  qm_add_test(tst_registry ${CMAKE_CURRENT_SOURCE_DIR}/shell/tst_registry.cpp core)
endif()

# Both run against the program's own registry store file, which Windows does not use.
if(NOT WIN32)
  qm_add_test(tst_desktop_integration ${CMAKE_CURRENT_SOURCE_DIR}/shell/tst_desktop_integration.cpp core)
  qm_add_test(tst_association_window ${CMAKE_CURRENT_SOURCE_DIR}/shell/tst_association_window.cpp ui)
endif()
