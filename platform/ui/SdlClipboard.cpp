#include "platform/ui/SdlClipboard.h"

#include <SDL.h>

namespace ui {

namespace {

// SDL hands out a copy that the caller frees; an empty one when there is
// no text or no video subsystem.
std::string taken(char* text) {
    if (!text)
        return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

} // namespace

std::string SdlClipboard::text(Selection selection) {
    if (selection == Selection::Primary) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        return taken(SDL_GetPrimarySelectionText());
#else
        return {};
#endif
    }
    return taken(SDL_GetClipboardText());
}

void SdlClipboard::set_text(Selection selection, std::string_view text) {
    const std::string copy(text);
    if (selection == Selection::Primary) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        SDL_SetPrimarySelectionText(copy.c_str());
#endif
        return;
    }
    SDL_SetClipboardText(copy.c_str());
}

} // namespace ui
