#pragma once

// The pointer as the movie sees it: where it is, whether the mouse button
// is down, the button it hovers and the one it pressed, and the clip it
// drags. It works out the button transitions the pointer makes; the stage
// carries them out (showing a button's state, running its handlers), since
// handlers run scripts that change the display list.
//
// A handler on release runs only when the press fell on the same button
// and the release does too (the format's OverDownToOverUp); the other
// transitions (roll over and out, press, drag out and back, release
// outside) run their handlers as the pointer makes them. Menu tracking
// (IdleToOverDown, OverDownToIdle) is not modelled: no button here asks.

#include "player/movie/LoadedMovie.h"
#include "player/stage/DisplayList.h"
#include "player/stage/HitTest.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace stage {

// One thing for the stage to do for a button, in order: show a state, or
// run the handlers of a transition (a swf::ButtonCondAction condition).
struct ButtonStep {
    enum class Kind : uint8_t { ShowState, RunHandlers };
    Kind kind = Kind::ShowState;
    uint32_t button = 0;
    ButtonState state = ButtonState::Up; // ShowState
    uint16_t condition = 0;              // RunHandlers
};

class PointerInput {
  public:
    // Both must outlive the pointer.
    PointerInput(const movie::Movie& movie, DisplayList& display)
        : m_movie(movie), m_display(display) {}

    // In stage pixels.
    movie::Point position() const { return m_position; }
    void move_to(movie::Point stage_point) { m_position = stage_point; }
    bool hidden() const { return m_hidden; }
    void set_hidden(bool hidden) { m_hidden = hidden; }

    // The button goes down at the pointer: returns what it fell on (a
    // button or an input field), or nullptr.
    Instance* press();
    // The button pressed, while the mouse button is down on it (else 0).
    uint32_t pressed() const { return m_pressed; }
    // The mouse button goes up: the pressed button's state and handlers.
    std::vector<ButtonStep> release();
    // What lies under the pointer now: the states of the buttons it left,
    // entered or holds pressed, and the handlers of the edges it crossed.
    std::vector<ButtonStep> hover();

    // startDrag: `clip` follows the pointer, its origin at the pointer
    // (`lock_center`) or where it was relative to it, kept inside `limits`
    // (in its parent's coordinates).
    void start_drag(const Instance& clip, bool lock_center, std::optional<movie::Bounds> limits);
    void stop_drag() { m_drag.reset(); }
    // Moves the dragged clip, if any, to follow the pointer.
    void drag();
    // What the hit tests looked at since the last call (HitTest.h).
    HitWork take_hit_work() { return std::exchange(m_hit_work, {}); }
    // True the first time a hit area was found too large: it is reported once.
    bool first_cut() { return !std::exchange(m_cut_told, true); }

  private:
    struct Drag {
        uint32_t clip = 0;
        bool lock_center = false;
        std::optional<movie::Bounds> limits; // in the parent's coordinates
        movie::Point offset;                 // origin minus pointer, without lock
    };

    const movie::Movie& m_movie;
    DisplayList& m_display;
    movie::Point m_position;
    bool m_hidden = false;
    bool m_mouse_down = false;
    uint32_t m_hover = 0;   // button under the pointer
    uint32_t m_pressed = 0; // button the press fell on
    std::optional<Drag> m_drag;
    HitWork m_hit_work;
    bool m_cut_told = false;
};

} // namespace stage
