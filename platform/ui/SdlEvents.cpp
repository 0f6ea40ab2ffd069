#include "platform/ui/SdlEvents.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <poll.h>
#include <utility>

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

std::optional<Key> named_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

std::optional<KeyPress> key_of(const SDL_Keysym& keysym) {
    // Ctrl with a letter is a command whatever else is held (Ctrl+Shift+C
    // copies too).
    if ((keysym.mod & KMOD_CTRL) && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return ctrl_key(static_cast<char>('A' + (keysym.sym - SDLK_a)));
    auto key = named_key(keysym.sym);
    if (!key)
        return std::nullopt;
    std::uint8_t modifiers = 0;
    if (keysym.mod & KMOD_SHIFT)
        modifiers |= kShift;
    if (keysym.mod & KMOD_CTRL)
        modifiers |= kCtrl;
    return KeyPress{*key, 0, modifiers};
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
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // Shift with a click extends a selection; SDL keeps the
            // modifiers' state as of the events taken so far.
            const SDL_Keymod mod = SDL_GetModState();
            std::uint8_t modifiers = 0;
            if (mod & KMOD_SHIFT)
                modifiers |= kShift;
            if (mod & KMOD_CTRL)
                modifiers |= kCtrl;
            return ButtonDown{point, *button, event.button.clicks > 1 ? event.button.clicks : 1,
                              modifiers};
        }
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

// Here, not at the top: Xlib's macros (KeyPress, None, ...) would rewrite
// the names the translation above uses.
#include <SDL_syswm.h>

namespace ui {

#if defined(SDL_VIDEO_DRIVER_X11)

X11InputWait::X11InputWait(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Reached through SDL's loader so the program links against SDL only.
    m_xlib = SDL_LoadObject("libX11.so.6");
    if (!m_xlib)
        return;
    m_events_queued =
        reinterpret_cast<EventsQueuedFunction>(SDL_LoadFunction(m_xlib, "XEventsQueued"));
    m_display = info.info.x11.display;
    if (!m_events_queued || !m_display) {
        m_events_queued = nullptr;
        SDL_UnloadObject(std::exchange(m_xlib, nullptr));
    }
}

bool X11InputWait::wait(std::optional<Duration> timeout) const {
    if (!active())
        return false;
    // Flushes the requests still buffered (a wait must not hold back the
    // last picture) and counts the events Xlib has read but SDL has not
    // taken: those are on no socket, poll would not see them.
    if (m_events_queued(m_display, QueuedAfterFlush) > 0)
        return true;
    int milliseconds = -1;
    if (timeout) {
        // Round up: waking a fraction of a millisecond early would only
        // come back for a zero wait and spin.
        auto rounded = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
        milliseconds = rounded < 0 ? 0 : rounded > INT_MAX ? INT_MAX : static_cast<int>(rounded);
    }
    pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
    int ready = ::poll(&connection, 1, milliseconds);
    // A signal ends the wait too: SDL turns an interrupt into a quit event.
    return ready > 0 || (ready < 0 && errno == EINTR);
}

#else

X11InputWait::X11InputWait(SDL_Window*) {}

bool X11InputWait::wait(std::optional<Duration>) const {
    return false;
}

#endif

X11InputWait::~X11InputWait() {
    if (m_xlib)
        SDL_UnloadObject(m_xlib);
}

X11InputWait::X11InputWait(X11InputWait&& other) noexcept
    : m_xlib(std::exchange(other.m_xlib, nullptr)),
      m_display(std::exchange(other.m_display, nullptr)),
      m_events_queued(std::exchange(other.m_events_queued, nullptr)) {}

X11InputWait& X11InputWait::operator=(X11InputWait&& other) noexcept {
    if (this != &other) {
        if (m_xlib)
            SDL_UnloadObject(m_xlib);
        m_xlib = std::exchange(other.m_xlib, nullptr);
        m_display = std::exchange(other.m_display, nullptr);
        m_events_queued = std::exchange(other.m_events_queued, nullptr);
    }
    return *this;
}

} // namespace ui
