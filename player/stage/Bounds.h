#pragma once

// Where an instance is: its matrix and colour transform up to the main
// timeline, and its bounds from its characters' stored bounds rectangles.

#include "player/stage/Instance.h"

#include <optional>

namespace stage {

movie::Matrix full_matrix(const Instance& instance);
movie::ColorTransform full_color(const Instance& instance);
// In the instance's own coordinates / in stage pixels; nullopt when it
// shows nothing. A clip's bounds take a walk of everything under it:
// `visited`, when given, is increased by the instances the walk looked at.
std::optional<movie::Bounds> local_bounds(const Instance& instance, std::size_t* visited = nullptr);
std::optional<movie::Bounds> stage_bounds(const Instance& instance);

} // namespace stage
