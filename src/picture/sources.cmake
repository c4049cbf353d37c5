target_sources(quillmeter_ui PRIVATE
  picture/full_resolution_source.h
  picture/image_source.h picture/image_source.cpp
  picture/jpeg_region_source.h picture/jpeg_region_source.cpp
  picture/picture_loader.h picture/picture_loader.cpp
  picture/picture_view.h picture/picture_view.cpp
)

target_link_libraries(quillmeter_ui PRIVATE JPEG::JPEG)
