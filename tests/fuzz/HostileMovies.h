#pragma once

// Small movies that reach work no script's actions count: a button whose
// hit area nests clips many deep, a clip in a button that duplicates
// itself, a clip tree read for its width, failing scripts under clips with
// megabyte names, many fields showing one 4 MiB text, and many instances of
// a long, wide stroke. Each is a few kilobytes; fuzz_play starts from them
// (seeds) and hostile_bench times them, drawing included.

#include "swf/Movie.h"

#include <string>
#include <utility>
#include <vector>

namespace fuzzing {

// Name and movie, each of 550 x 400 px at 20 frames a second.
std::vector<std::pair<std::string, swf::Movie>> hostile_movies();

// A button whose hit area is clips nested `levels` deep, `placements`
// at each level, around a small square, placed at the stage's middle.
swf::Movie nested_hit_area(int levels, int placements);
// `count` instances of one shape: a zigzag stroke of `segments` pieces,
// `width_twips` wide, across the stage.
swf::Movie wide_strokes(int count, int segments, uint16_t width_twips);
// `count` fields showing the variable v, which a frame script makes a
// 4 MiB text.
swf::Movie fields_of_one_text(int count);

} // namespace fuzzing
