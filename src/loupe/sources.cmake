target_sources(quillmeter_ui PRIVATE
  loupe/frm_loupe.h loupe/frm_loupe.cpp
  loupe/loupe_host.h
  loupe/loupe_settings.h loupe/loupe_settings.cpp
  loupe/loupe_view.h loupe/loupe_view.cpp
  loupe/region_tiles.h loupe/region_tiles.cpp
)
