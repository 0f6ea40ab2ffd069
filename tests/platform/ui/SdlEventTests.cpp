// SDL's events as the window system sees them (no display needed: the
// events are made by hand).

#include "platform/ui/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace ui {
namespace {

// A key press with its modifier state. SDL keeps left and right modifiers as separate bits, so a
// case picks the side it wants to cover.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Only the kind of window event is filled in, which is what the translations below depend on.
SDL_Event window_event(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Serves both press and release, chosen by `type`. The position is in SDL's own coordinates,
// before translate_event divides by the scale. The click count is left for the test to set where
// it matters.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Both Enter keys become the one Key::Enter, and either Ctrl key counts. Shift held along with
// Ctrl+C changes nothing: the result equals plain ctrl_key('C'). Keys outside the set, such as
// Ctrl+1, must give no event at all rather than a KeyDown with an empty key.
TEST(ui_sdl_events, KeysOfTheEditingSetAndCtrlLetters) {
    const std::vector<std::pair<SDL_Event, std::optional<Event>>> cases{
        {key(SDLK_BACKSPACE), KeyDown{{Key::Backspace}}},
        {key(SDLK_DELETE), KeyDown{{Key::Delete}}},
        {key(SDLK_LEFT), KeyDown{{Key::Left}}},
        {key(SDLK_RIGHT), KeyDown{{Key::Right}}},
        {key(SDLK_HOME), KeyDown{{Key::Home}}},
        {key(SDLK_END), KeyDown{{Key::End}}},
        {key(SDLK_RETURN), KeyDown{{Key::Enter}}},
        {key(SDLK_KP_ENTER), KeyDown{{Key::Enter}}},
        {key(SDLK_TAB), KeyDown{{Key::Tab}}},
        {key(SDLK_ESCAPE), KeyDown{{Key::Escape}}},
        {key(SDLK_v, KMOD_LCTRL), KeyDown{ctrl_key('V')}},
        {key(SDLK_c, KMOD_RCTRL | KMOD_SHIFT), KeyDown{ctrl_key('C')}},
        {key(SDLK_v), std::nullopt}, // a plain letter arrives as text input
        {key(SDLK_F1), std::nullopt},
        {key(SDLK_1, KMOD_LCTRL), std::nullopt},
    };
    // The rows have no names, so the index is what identifies a failing one.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(translate_event(cases[i].first, 1.0), cases[i].second) << "case " << i;
}

// Unlike the Ctrl letters above, these keys keep Shift in their flags, and both sides of the
// keyboard fold into the same kShift and kCtrl: left Ctrl with right Shift on Home gives kCtrl |
// kShift.
TEST(ui_sdl_events, ShiftAndCtrlTravelWithTheEditingKeysAndClicksAreCounted) {
    const std::vector<std::pair<SDL_Event, std::optional<Event>>> cases{
        {key(SDLK_LEFT, KMOD_LSHIFT), KeyDown{{Key::Left, 0, kShift}}},
        {key(SDLK_RIGHT, KMOD_RCTRL), KeyDown{{Key::Right, 0, kCtrl}}},
        {key(SDLK_HOME, KMOD_LCTRL | KMOD_RSHIFT), KeyDown{{Key::Home, 0, kCtrl | kShift}}},
        {key(SDLK_BACKSPACE, KMOD_LCTRL), KeyDown{{Key::Backspace, 0, kCtrl}}},
        {key(SDLK_DELETE, KMOD_LSHIFT), KeyDown{{Key::Delete, 0, kShift}}},
        {key(SDLK_INSERT), KeyDown{{Key::Insert}}},
        {key(SDLK_INSERT, KMOD_LSHIFT), KeyDown{{Key::Insert, 0, kShift}}},
        {key(SDLK_INSERT, KMOD_LCTRL), KeyDown{{Key::Insert, 0, kCtrl}}},
        {key(SDLK_TAB, KMOD_LSHIFT), KeyDown{{Key::Tab, 0, kShift}}},
        {key(SDLK_SPACE), KeyDown{{Key::Space}}},
        {key(SDLK_F11), KeyDown{{Key::F11}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(translate_event(cases[i].first, 1.0), cases[i].second) << "case " << i;
    // SDL's click count must pass through unchanged, also beyond a double click: 2 stays 2 and 3
    // stays 3.
    SDL_Event second = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 6);
    second.button.clicks = 2;
    EXPECT_EQ(translate_event(second, 1.0), (Event{ButtonDown{{4, 6}, MouseButton::Left, 2}}));
    second.button.clicks = 3;
    EXPECT_EQ(translate_event(second, 1.0), (Event{ButtonDown{{4, 6}, MouseButton::Left, 3}}));
}

// The second argument of translate_event is the device scale, and positions are divided by it.
TEST(ui_sdl_events, PointerInLogicalPixelsAndOnlyThreeButtons) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 201;
    motion.motion.y = 100;
    EXPECT_EQ(translate_event(motion, 1.0), (Event{MouseMove{{201, 100}}}));
    // 201 / 2 is 100.5: the half must survive, so points cannot be rounded to whole pixels on the
    // way.
    EXPECT_EQ(translate_event(motion, 2.0), (Event{MouseMove{{100.5, 50}}}));
    EXPECT_EQ(translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 6), 2.0),
              (Event{ButtonDown{{2, 3}, MouseButton::Left}}));
    EXPECT_EQ(translate_event(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 4, 6), 1.0),
              (Event{ButtonUp{{4, 6}, MouseButton::Right}}));
    // The extra side button has no MouseButton here, so its press is dropped instead of being
    // reported as one of the others.
    EXPECT_FALSE(translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 4, 6), 1.0));
}

// Typed characters travel as UTF-8 text, apart from the key presses, which is why a plain letter
// key gives no event above.
TEST(ui_sdl_events, TextAndWindowEvents) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array inside the event, so the bytes are copied in; two bytes
    // and the terminator fit easily.
    std::strcpy(text.text.text, "\xD1\x8F");
    EXPECT_EQ(translate_event(text, 1.0), Event{TextInput{"\xD1\x8F"}});

    // A new size or another display is reported as Exposed, since either calls for the picture to
    // be shown again. A mere move gives nothing.
    const std::vector<std::pair<SDL_Event, std::optional<Event>>> cases{
        {window_event(SDL_WINDOWEVENT_CLOSE), Close{}},
        {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), FocusGained{}},
        {window_event(SDL_WINDOWEVENT_FOCUS_LOST), FocusLost{}},
        {window_event(SDL_WINDOWEVENT_LEAVE), PointerLeft{}},
        {window_event(SDL_WINDOWEVENT_EXPOSED), Exposed{}},
        {window_event(SDL_WINDOWEVENT_SIZE_CHANGED), Exposed{}},
        {window_event(SDL_WINDOWEVENT_DISPLAY_CHANGED), Exposed{}},
        {window_event(SDL_WINDOWEVENT_MOVED), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(translate_event(cases[i].first, 1.0), cases[i].second) << "case " << i;
    // Quitting the application and closing the window both arrive as Close, so the receiver has
    // one case to handle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translate_event(quit, 1.0), Event{Close{}});
}

} // namespace
} // namespace ui
