#include "platform/ui/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace ui {

void write_message_to_stderr(std::string_view title, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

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
