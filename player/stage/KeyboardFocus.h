#pragma once

// The keyboard's way through a movie: Tab and Shift+Tab move a focus among
// the buttons and input fields on the stage in reading order (top to
// bottom, then left to right, by their boxes), Enter or Space on a focused
// button presses it. A field that takes the focus takes it as a click
// would (FieldFocus): typing goes there. The ring around the focused object
// shows only once the keyboard has moved the focus, and goes with the next
// press of the pointer, so pointer users never see it.

#include "player/stage/Bounds.h"
#include "player/stage/DisplayList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stage {

class KeyboardFocus {
  public:
    // Must outlive this.
    explicit KeyboardFocus(const DisplayList& display) : m_display(display) {}

    // The visible buttons and input fields, in reading order.
    std::vector<const Instance*> order() const;
    // What Tab (`forward`) or Shift+Tab moves to from `current` (a button
    // or a field, or nullptr): the next in order, round to the first;
    // nullptr when there is nothing to focus. Shows the ring.
    const Instance* step(const Instance* current, bool forward);

    // The button that has the keyboard focus, while it is on the stage.
    const Instance* button() const { return m_display.lookup(m_button); }
    void set_button(const Instance* button) { m_button = button ? button->id : 0; }

    // The pointer went down: a button loses the focus (Enter in a field the
    // click focused does not press the button clicked before), the ring goes.
    void pointer_pressed();
    bool ring_shown() const { return m_ring_shown; }

  private:
    const DisplayList& m_display;
    uint32_t m_button = 0;
    bool m_ring_shown = false;
};

} // namespace stage
