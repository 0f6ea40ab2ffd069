#pragma once

// Stand-in for the window system the host and the player control were
// written against: one top-level window with child windows for controls,
// window procedures, posted messages, SetTimer-style timers, invalidation
// and painting, keyboard focus, mouse capture while a button is held, the
// message loop and error boxes. It runs on one thread, as the program does.
//
// Left out: nested children, window classes and styles, sent-message queues
// across threads, menus, scroll bars, the non-client area (the backend's
// window manager draws the frame), and any message the program never uses.
//
// Drawing: a child presents an RGBA image at device resolution; the window
// composes the client area from the background colour and each child's last
// image, clipped to the client area, and hands the frame to the backend.
// A change that lies within one child and under no other goes to the
// backend straight from the child's pixels, where the backend can lay it
// over what it shows: no frame is composed for it.

#include "base/Result.h"
#include "platform/ui/Backend.h"
#include "platform/ui/TimerQueue.h"

#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class WindowSystem {
  public:
    // `backend` must outlive the window system.
    explicit WindowSystem(Backend& backend);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The top-level window, hidden until show() or run(). There is one.
    base::Result<WindowId> create_window(TopLevelDescription description,
                                         WindowProcedure procedure);
    // A child of the top-level window at `bounds` (client coordinates,
    // logical pixels). Children draw above the client background in
    // creation order; the first child is the first tab stop.
    base::Result<WindowId> create_child(WindowId parent, Rect bounds, WindowProcedure procedure);
    // Opens and shows the top-level window (an error when no display can be opened).
    base::Status show();
    // Destroying the top-level window destroys its children and ends the loop.
    void destroy(WindowId window);
    bool is_window(WindowId window) const;

    WindowId top_level() const { return m_top; }
    const TopLevelDescription& description() const { return m_description; }
    void set_caption(std::string caption);

    void set_bounds(WindowId child, Rect bounds);
    Rect bounds(WindowId window) const;
    // The part of a window the user can see, in its parent's client
    // coordinates: a child's bounds cut to the client area.
    Rect visible_bounds(WindowId window) const;
    // Device pixels per logical pixel; draw at this scale to stay crisp.
    double device_scale() const;
    // The size in device pixels of the image a window should present.
    Size device_size(WindowId window) const;

    // Timer message every `period` for `window`, first due one period from
    // now; setting an id again restarts it.
    void set_timer(WindowId window, TimerId id, Duration period);
    bool kill_timer(WindowId window, TimerId id);

    // Queues one Paint for `window` (repeated calls before it is handled merge).
    void invalidate(WindowId window);
    // Keeps `image` (device resolution, top-left at the window's origin) as
    // the window's contents and schedules the frame to be shown.
    base::Status present(WindowId window, Image image);
    // The same for contents that changed only inside `changed` (device
    // pixels, the window's own coordinates) since the last present: only
    // that part is copied and composed again. `image` is the whole contents.
    base::Status present_part(WindowId window, const Image& image, Rect changed);
    // The same from pixels the caller keeps: the window system reads them
    // where they are, without a copy of its own, until the next present to
    // `window` or its destruction. Until then they must stay as presented
    // (the caller draws into them only right before presenting again).
    base::Status present_part(WindowId window, ImageView image, Rect changed);

    // Moves the keyboard focus: FocusLost to the old window, FocusGained to
    // the new one, at once while the top-level window is active.
    void set_focus(WindowId window);
    WindowId focus() const { return m_focus; }

    // Whether the system pointer shows while it is over `window`.
    void set_cursor_visibility(WindowId window, CursorVisibility visibility);

    // Queues `message` for `window`; it is handled by the loop, after what is already queued.
    void post(WindowId window, Message message);
    // Calls the window's procedure now. Exceptions reach the caller.
    void send(WindowId window, const Message& message);

    // Ends the loop after the message being handled; run() returns `exit_code`.
    void quit(int exit_code = 0);
    // The message loop: shows the window if hidden and handles messages until
    // the window is closed or quit() is called. An exception escaping a window
    // procedure is shown in an error box and the loop goes on.
    int run();
    // One round of the loop without waiting: the input waiting, posted
    // messages, paints, due timers, and the frame shown. False once the
    // loop has ended. Where the loop cannot block (the browser) the window
    // system runs a round whenever idle_time() or input says instead of run().
    bool run_round();
    // How long the loop may sleep after a round before the next one has
    // work (zero: at once), or nothing when only input can give it work:
    // for a loop that the browser wakes (run_in_browser).
    std::optional<Duration> idle_time() const;

    // The error box, titled "Application Error".
    void show_error(std::string_view text);

    Timestamp now() const { return m_backend.now(); }
    // The backend's clipboard, or nothing.
    Clipboard* clipboard() { return m_backend.clipboard(); }
    // Text for screen readers (Backend::announce).
    bool announces() const { return m_backend.announces(); }
    void announce(std::string_view text) { m_backend.announce(text); }
    void set_text_wanted(bool wanted) { m_backend.set_text_wanted(wanted); }

  private:
    struct Window {
        WindowId id = kNoWindow;
        WindowId parent = kNoWindow;
        Rect bounds;
        std::shared_ptr<WindowProcedure> procedure;
        CursorVisibility cursor = CursorVisibility::Shown;
        Image surface;
        bool needs_paint = false;
        // The caller's pixels when it keeps them itself; `surface` is then empty.
        ImageView borrowed;

        // What the window shows: the borrowed pixels or its own surface.
        ImageView contents() const {
            return borrowed.pixels ? borrowed : ImageView{surface.size, surface.pixels.data()};
        }
        bool has_contents() const { return borrowed.pixels || !surface.pixels.empty(); }
    };

    Window* find(WindowId window);
    const Window* find(WindowId window) const;
    WindowId new_id();
    Rect client_rect() const;

    void dispatch(WindowId window, const Message& message);
    void handle_event(const Event& event);
    void handle_mouse(const Event& event, Point point);
    void activate();
    void deactivate();
    void dispatch_posted();
    void dispatch_paints();
    void dispatch_timers();
    bool has_pending_work() const;
    // Rounds run from inside a loop of the system's until nothing is
    // pending; the time until the next timer is due.
    std::optional<Duration> modal_round();
    std::optional<Duration> wait_timeout() const;
    WindowId window_at(Point point) const;
    Point to_client(WindowId window, Point point) const;
    void update_cursor();
    // Adds `changed` (the window's own device pixels) to the frame's damage.
    void mark_changed(const Window& window, Rect changed);
    void compose_and_present();
    // Hands `redo` to the backend straight from the one child under it;
    // false when more than one window shows there or the backend declines.
    bool present_direct(Rect redo, double scale);

    Backend& m_backend;
    TopLevelDescription m_description;
    WindowId m_top = kNoWindow;
    std::vector<Window> m_windows; // creation order: the top-level window first
    std::uint32_t m_last_id = 0;

    std::deque<std::pair<WindowId, Message>> m_posted;
    TimerQueue m_timers;

    bool m_open = false;
    bool m_active = false;
    bool m_quit = false;
    bool m_closing = false; // the user closed the window: no more boxes
    int m_exit_code = 0;
    bool m_frame_dirty = false; // the whole frame is to be composed again
    Rect m_frame_damage;        // else this part of it (device pixels)
    Image m_frame;              // the frame last composed, until a part goes past it

    WindowId m_focus = kNoWindow;
    WindowId m_capture = kNoWindow;
    int m_buttons_down = 0;
    WindowId m_hover = kNoWindow;
    CursorVisibility m_system_cursor = CursorVisibility::Shown;
};

} // namespace ui
