#pragma once

// SDL's events in the window system's terms: the keys and buttons the
// program knows, pointer positions in logical pixels. Everything else is
// dropped here. And the wait for them on X11.

#include "platform/ui/Backend.h"

#include <optional>

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace ui {

// `window_scale`: SDL window coordinates per logical pixel.
std::optional<Event> translate_event(const SDL_Event& event, double window_scale);

// Waiting for input on the X11 connection of a window, in place of
// SDL_WaitEventTimeout. SDL's wait, when it dispatches an event itself,
// wakes its own waiter by sending a message to the window over a second
// display connection. The window closes at once on a close request, and the
// X server may carry out the destruction, sent on the first connection,
// before that message: Xlib's default handler then ends the program for a
// BadWindow error. Waiting here sends nothing.
class X11InputWait {
  public:
    // Inactive where the window is not on X11 or Xlib cannot be reached.
    explicit X11InputWait(SDL_Window* window);
    X11InputWait() = default;
    ~X11InputWait();
    X11InputWait(const X11InputWait&) = delete;
    X11InputWait& operator=(const X11InputWait&) = delete;
    X11InputWait(X11InputWait&& other) noexcept;
    X11InputWait& operator=(X11InputWait&& other) noexcept;

    bool active() const { return m_events_queued != nullptr; }

    // Call with SDL's queue drained (SDL_PollEvent found nothing): sends
    // what Xlib holds back, then blocks until the display has input, a
    // signal comes or `timeout` passes (forever without one). False when
    // the time ran out.
    bool wait(std::optional<Duration> timeout) const;

  private:
    using EventsQueuedFunction = int (*)(_XDisplay*, int);

    void* m_xlib = nullptr;
    _XDisplay* m_display = nullptr;
    EventsQueuedFunction m_events_queued = nullptr;
};

} // namespace ui
