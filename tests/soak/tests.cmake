# The soak driver: a long random run through the real window (scripts/soak). Not part of the
# normal run; the sanitized test run gives it one minute with a fixed seed (at most the 1400
# actions known to pass, so a faster machine meets nothing new).
add_executable(quillmeter_soak ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak.cpp)
target_link_libraries(quillmeter_soak PRIVATE quillmeter_ui Qt6::Test)
target_include_directories(quillmeter_soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_compile_definitions(quillmeter_soak PRIVATE QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
qm_warnings(quillmeter_soak)
if(QM_SANITIZE)
  add_test(NAME soak_one_minute COMMAND quillmeter_soak --seconds 60 --actions 1400 --seed 20261213)
  set_tests_properties(soak_one_minute PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endif()

# What the soak found, kept as short cases in the normal run.
qm_add_test(tst_soak_regressions ${CMAKE_CURRENT_SOURCE_DIR}/soak/tst_soak_regressions.cpp ui)
