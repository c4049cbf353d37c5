# Pixel code: pictures, their sources and what is found in their pixels; no widgets.
target_sources(quillmeter_pixels PRIVATE
  picture/full_resolution_source.h picture/full_resolution_source.cpp picture/loaded_picture.h
  picture/image_source.h picture/image_source.cpp
  picture/jpeg_region_source.h picture/jpeg_region_source.cpp
  picture/oriented_source.h picture/oriented_source.cpp
  picture/picture_loader.h picture/picture_loader.cpp
  picture/area_reducer.h picture/area_reducer.cpp
  picture/picture_builder.h picture/picture_builder.cpp
  picture/png_decoder.h picture/png_decoder.cpp
  picture/tiled_picture.h picture/tiled_picture.cpp
  picture/marker_snap.h picture/marker_snap.cpp
  picture/pdf_document.h picture/pdf_document.cpp
  picture/pdf_engine.h picture/pdf_engine.cpp
  picture/pdf_messages.h picture/pdf_messages.cpp
  picture/pdf_page_source.h picture/pdf_page_source.cpp
  picture/pdf_page_loader.h picture/pdf_page_loader.cpp
  picture/pdf_thumbnails.h picture/pdf_thumbnails.cpp
  picture/picture_document.h picture/picture_document.cpp
)

# libpng is Qt's own PNG library, so it is mapped already; LZ4 packs the full-resolution tiles.
find_package(PNG REQUIRED GLOBAL)
find_package(Threads REQUIRED GLOBAL)
find_path(LZ4_INCLUDE_DIR lz4.h REQUIRED)
find_library(LZ4_LIBRARY lz4 REQUIRED)
target_include_directories(quillmeter_pixels PRIVATE ${LZ4_INCLUDE_DIR})
target_link_libraries(quillmeter_pixels PRIVATE PNG::PNG ${LZ4_LIBRARY} Threads::Threads JPEG::JPEG)
