#pragma once

// The browser's key events in the window system's terms, apart from the
// page so that the rules are tested natively. Characters do not come as
// keys: they arrive through the keyboard field's input events, composed by
// the keyboard layout and the input method. Copy, cut and paste go through
// the browser's clipboard events, so their keys are left to the browser
// after the program has seen them (copy, cut) or instead (paste: Ctrl+V,
// Shift+Insert).

#include "platform/ui/Key.h"

#include <optional>
#include <string_view>

namespace ui {

struct BrowserKey {
    std::optional<KeyPress> key;  // what the program is told, if anything
    bool prevent_default = false; // the browser does nothing more with the key
};

struct BrowserKeyEvent {
    std::string_view key;  // KeyboardEvent.key: "Backspace", "ArrowLeft", "a", "Dead"
    std::string_view code; // KeyboardEvent.code: "KeyA", layout-independent
    bool ctrl = false;
    bool alt = false;
    bool meta = false; // the command key of Apple keyboards counts as Ctrl
    bool shift = false;
};

BrowserKey translate_key(const BrowserKeyEvent& event);

} // namespace ui
