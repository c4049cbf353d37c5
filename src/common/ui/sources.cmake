# Window helpers shared by every window: twips geometry, placement, message boxes, the palette,
# key codes and the program's drawings.
target_sources(quillmeter_ui PRIVATE
  common/ui/twips.h common/ui/twips.cpp
  common/ui/box_text.h common/ui/box_text.cpp
  common/ui/placement.h common/ui/placement.cpp
  common/ui/message_box.h common/ui/message_box.cpp
  common/ui/palette.h common/ui/palette.cpp
  common/ui/key_codes.h common/ui/key_codes.cpp
  common/ui/lazy_pixmap.h common/ui/lazy_pixmap.cpp
  common/ui/drawings.h common/ui/drawings.cpp common/ui/drawings_cursors.cpp
  common/ui/drawing_kit.h common/ui/drawing_kit.cpp
)
