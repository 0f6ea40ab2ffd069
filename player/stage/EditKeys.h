#pragma once

// The keys of the keyboard's table (platform/ui/Key.h) that edit a text
// field, as the stage's editing calls name them. The window and the headless
// runner both read keys through this one mapping.

#include "platform/ui/Key.h"
#include "player/stage/Stage.h"

#include <optional>

namespace stage {

// The editing a key does; nothing for a key that edits nothing (Ctrl with
// another letter than A, C, V or X, Insert alone).
std::optional<EditKey> edit_key(const ui::KeyPress& key);

} // namespace stage
