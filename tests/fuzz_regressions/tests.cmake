# The fuzz targets' seeds and kept crash inputs, replayed through the fuzzers' own drivers.
# The drivers use the registry store file, which Windows does not use.
if(NOT WIN32)
  qm_add_test(tst_fuzz_regressions
              ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_regressions/tst_fuzz_regressions.cpp pixels)
endif()
