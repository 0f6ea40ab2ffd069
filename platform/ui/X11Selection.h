#pragma once

// Reading another program's X11 selection without ever waiting long or
// taking the selection: the request goes out on a connection of our own,
// with a window of our own to receive the answer, and the answer (whole,
// or in pieces by the INCR protocol for a large text) must come within a
// deadline of a few frames, or the read gives up. SDL's own read waits a
// second for an owner that does not answer and then takes the selection
// itself with an empty text, so the other program's text is lost.
//
// Only built where SDL has its X11 driver.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)

#include "platform/ui/X11Reach.h"

namespace ui {

class X11Selection {
  public:
    // Reads the selections of the display `window` is on; inactive (every
    // read gives nothing) where it is not an X11 window.
    explicit X11Selection(SDL_Window* window);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    bool active() const { return m_xlib != nullptr; }
    // The window that owns `selection` ("CLIPBOARD", "PRIMARY") now, asked
    // on the window's own connection (so after what it has asked before):
    // 0 for none.
    unsigned long owner(const char* selection);
    // The owner's text of `selection` as UTF-8; nothing when it did not
    // come before `deadline` passed (an owner that does not answer), when
    // there is no owner or no text, or when the reader is inactive. At most
    // `max_bytes` of it are kept.
    std::optional<std::string> read(const char* selection, std::chrono::milliseconds deadline,
                                    std::size_t max_bytes);

  private:
    struct Functions;
    bool connect();
    // Waits for the next event for our window until `until`; false when
    // the time ran out.
    bool next_event(XEvent& event, std::chrono::steady_clock::time_point until);

    void* m_xlib = nullptr;
    Display* m_window_display = nullptr; // SDL's connection
    Display* m_display = nullptr;        // ours, opened at the first read
    Window m_requestor = 0;
    std::unique_ptr<Functions> m_x;
};

} // namespace ui

#endif
