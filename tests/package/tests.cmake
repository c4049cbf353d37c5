# The Debian package: cpack builds it from the install rules, then tst_package checks it as a
# user gets it. Not in the sanitized build, whose program is not the one to ship.
if(UNIX AND NOT APPLE AND NOT QM_SANITIZE)
  add_test(NAME package_build
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(package_build PROPERTIES FIXTURES_SETUP deb TIMEOUT 300)

  # Pixels: it reads the packed icons.
  qm_add_test(tst_package ${CMAKE_CURRENT_SOURCE_DIR}/package/tst_package.cpp pixels)
  target_compile_definitions(tst_package PRIVATE
    QM_PACKAGE_DIR="${CMAKE_BINARY_DIR}/deb" QM_VERSION="${PROJECT_VERSION}")
  set_tests_properties(tst_package PROPERTIES FIXTURES_REQUIRED deb)
endif()
