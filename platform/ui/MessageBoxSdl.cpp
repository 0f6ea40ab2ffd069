// The error box on Linux: SDL's own message box, which needs no window.

#include "platform/ui/MessageBox.h"

#include <SDL.h>

#include <string>

namespace ui {

void show_message_box(std::string_view title, std::string_view text) {
    std::string title_text(title);
    std::string body(text);
    // SDL may be asked for a box before its video part is initialised; it
    // opens its own connection to the display then, and fails without one.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr) !=
        0)
        write_message_to_stderr(title, text);
}

} // namespace ui
