target_sources(quillmeter_ui PRIVATE
  picture/full_resolution_source.h
  picture/picture_loader.h picture/picture_loader.cpp
  picture/picture_view.h picture/picture_view.cpp
)
