#pragma once

// The desktop's clipboard through SDL2: SDL_SetClipboardText for the
// clipboard (X11's CLIPBOARD selection, Wayland's data device) and on X11
// and Wayland the primary selection (SDL 2.26 and later); SDL answers
// requests for the text from other programs while the window is open,
// inside its event polling.
//
// On X11 a paste does not go through SDL, which would wait a second for an
// owner that does not answer and then take the selection with an empty
// text: X11Selection reads it within a few frames or drops the paste, and
// never takes the selection. What the program itself put there it reads
// from its own copy. Only a copy, a cut or a selection the user makes
// (set_text) takes a selection.

#include "platform/ui/Clipboard.h"

#include <array>
#include <memory>
#include <string>

struct SDL_Window;

namespace ui {

class X11Selection;

class SdlClipboard final : public Clipboard {
  public:
    SdlClipboard();
    ~SdlClipboard() override;
    SdlClipboard(const SdlClipboard&) = delete;
    SdlClipboard& operator=(const SdlClipboard&) = delete;

    // The window whose display the selections are on (nullptr when it
    // closes).
    void attach(SDL_Window* window);

    std::string text(Selection selection) override;
    void set_text(Selection selection, std::string_view text) override;

  private:
    std::unique_ptr<X11Selection> m_x11;
    // What set_text put on each selection, and the window that took it
    // then: while that window owns it, a paste reads this.
    std::array<std::string, 2> m_set;
    std::array<unsigned long, 2> m_owner{};
    // The owner that let the last paste from each selection pass unanswered.
    std::array<unsigned long, 2> m_silent{};
};

} // namespace ui
