#pragma once

// SDL's events in the window system's terms: the keys and buttons the
// program knows, pointer positions in logical pixels. Everything else is
// dropped here.

#include "platform/ui/Backend.h"

#include <optional>

union SDL_Event;

namespace ui {

// `window_scale`: SDL window coordinates per logical pixel.
std::optional<Event> translate_event(const SDL_Event& event, double window_scale);

} // namespace ui
