#pragma once

// What the pointer is over. Only buttons and input fields take the
// pointer; shapes, texts and clips without buttons (the crosshair) let it
// through to what lies beneath. A button's hit area is its hit-state
// records, tested against the decoded geometry (shapes, morph shapes at
// ratio 0, a static text's glyph outlines) or the stored bounds (text
// fields).

#include "player/movie/LoadedMovie.h"
#include "player/stage/Instance.h"

#include <cstddef>
#include <cstdint>

namespace stage {

// A hit area is the movie's own tree of clips, and a tree of clips nesting
// clips grows as its placements to the power of its levels: each button's
// test looks at no more than kMaxHitTests characters (what lies past them
// takes no pointer) and a whole search at no more than kMaxHitSearch, and
// HitWork counts what they looked at, for the action budget.
constexpr std::size_t kMaxHitTests = 4096;
constexpr std::size_t kMaxHitSearch = 4 * kMaxHitTests;

struct HitWork {
    std::size_t tests = 0;   // characters tested
    std::size_t cut = 0;     // buttons whose test stopped at kMaxHitTests
    uint16_t cut_button = 0; // the first of them, by character
};

// The topmost visible button or input field under `stage_point` (in stage
// pixels), in draw order; nullptr when there is none.
Instance* interactive_at(const movie::Movie& movie, Instance& root, movie::Point stage_point,
                         HitWork* work = nullptr);
// Whether `stage_point` falls into the hit area of `button`.
bool button_hit(const movie::Movie& movie, const Instance& button, movie::Point stage_point,
                HitWork* work = nullptr);

} // namespace stage
