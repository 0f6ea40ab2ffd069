#pragma once

// A fixture movie loaded and started on a stage, with the few reads the
// tests repeat.

#include "FixtureMovie.h"

#include "player/stage/DisplayWalk.h"
#include "player/stage/Stage.h"

#include <memory>
#include <string>
#include <vector>

namespace fixture {

std::unique_ptr<stage::Stage> start(const MovieBuilder& builder, uint64_t seed = 1);

// The text of a variable or property path, as a field would show it.
std::string text(stage::Stage& stage, std::string_view path);
double number(stage::Stage& stage, std::string_view path);
uint32_t id_of(stage::Stage& stage, std::string_view path); // 0 when there is none
// Character ids of the drawn items, bottom first.
std::vector<uint16_t> drawn(stage::Stage& stage);
std::vector<std::string> errors(stage::Stage& stage);

} // namespace fixture
