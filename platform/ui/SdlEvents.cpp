#include "platform/ui/SdlEvents.h"

#include <SDL.h>

namespace ui {

namespace {

Point to_logical(int x, int y, double window_scale) {
    return Point{x / window_scale, y / window_scale};
}

std::optional<MouseButton> button_of(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

std::optional<KeyPress> key_of(const SDL_Keysym& keysym) {
    if ((keysym.mod & KMOD_CTRL) && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return ctrl_key(static_cast<char>('A' + (keysym.sym - SDLK_a)));
    switch (keysym.sym) {
    case SDLK_BACKSPACE:
        return KeyPress{Key::Backspace};
    case SDLK_DELETE:
        return KeyPress{Key::Delete};
    case SDLK_LEFT:
        return KeyPress{Key::Left};
    case SDLK_RIGHT:
        return KeyPress{Key::Right};
    case SDLK_HOME:
        return KeyPress{Key::Home};
    case SDLK_END:
        return KeyPress{Key::End};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyPress{Key::Enter};
    case SDLK_TAB:
        return KeyPress{Key::Tab};
    case SDLK_ESCAPE:
        return KeyPress{Key::Escape};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Event> translate_event(const SDL_Event& event, double window_scale) {
    switch (event.type) {
    case SDL_QUIT:
        return Close{};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Close{};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return FocusGained{};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return FocusLost{};
        case SDL_WINDOWEVENT_LEAVE:
            return PointerLeft{};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return Exposed{};
        default:
            return std::nullopt;
        }
    case SDL_MOUSEMOTION:
        return MouseMove{to_logical(event.motion.x, event.motion.y, window_scale)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto button = button_of(event.button.button);
        if (!button)
            return std::nullopt;
        Point point = to_logical(event.button.x, event.button.y, window_scale);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            return ButtonDown{point, *button};
        return ButtonUp{point, *button};
    }
    case SDL_KEYDOWN:
        if (auto key = key_of(event.key.keysym))
            return KeyDown{*key};
        return std::nullopt;
    case SDL_TEXTINPUT:
        return TextInput{std::string(event.text.text)};
    default:
        return std::nullopt;
    }
}

} // namespace ui
