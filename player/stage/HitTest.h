#pragma once

// What the pointer is over. Only buttons and input fields take the
// pointer; shapes, texts and clips without buttons (the crosshair) let it
// through to what lies beneath. A button's hit area is its hit-state
// records, tested against the decoded geometry (shapes, morph shapes at
// ratio 0, a static text's glyph outlines) or the stored bounds (text
// fields).

#include "player/movie/LoadedMovie.h"
#include "player/stage/Instance.h"

namespace stage {

// The topmost visible button or input field under `stage_point` (in stage
// pixels), in draw order; nullptr when there is none.
Instance* interactive_at(const movie::Movie& movie, Instance& root, movie::Point stage_point);
// Whether `stage_point` falls into the hit area of `button`.
bool button_hit(const movie::Movie& movie, const Instance& button, movie::Point stage_point);

} // namespace stage
