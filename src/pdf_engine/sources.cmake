# The PDF engine: Poppler's Qt 6 binding (Debian's libpoppler-qt6-dev) in a module of its own,
# loaded beside the program when the first PDF is opened, so a start without one never maps
# Poppler and the fifteen libraries it pulls in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET GLOBAL poppler-qt6)
add_library(quillmeter-pdf MODULE pdf_engine/poppler_engine.cpp)
target_include_directories(quillmeter-pdf PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillmeter-pdf PRIVATE Qt6::Gui PkgConfig::POPPLER_QT6)
set_target_properties(quillmeter-pdf PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QM_OUTPUT_DIR})
qm_warnings(quillmeter-pdf)
# Whatever may open a PDF needs the module built beside it.
add_dependencies(quillmeter_pixels quillmeter-pdf)
