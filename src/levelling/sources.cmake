# Levelling: the angle of a straight line from its own pixels, a turned picture source.
target_sources(quillmeter_pixels PRIVATE
  levelling/level_turn.h levelling/level_turn.cpp
  levelling/turn_resampler.h levelling/turn_resampler.cpp
  levelling/turned_source.h levelling/turned_source.cpp
  levelling/levelled_picture.h levelling/levelled_picture.cpp
  levelling/line_search.h levelling/line_search.cpp
  levelling/line_measure.h levelling/line_measure.cpp
  levelling/level_finder.h levelling/level_finder.cpp
)
