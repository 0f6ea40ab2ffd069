#pragma once

// The desktop's clipboard through SDL2: SDL_GetClipboardText and
// SDL_SetClipboardText for the clipboard (X11's CLIPBOARD selection,
// Wayland's data device), and on X11 and Wayland the primary selection
// (SDL 2.26 and later). SDL answers requests for the text from other
// programs while the window is open, inside its event polling.

#include "platform/ui/Clipboard.h"

namespace ui {

class SdlClipboard final : public Clipboard {
  public:
    std::string text(Selection selection) override;
    void set_text(Selection selection, std::string_view text) override;
};

} // namespace ui
