#pragma once

// The narrow interface under the window system: one top-level window, the
// events that come out of it, a clock, presentation of a composed frame,
// the pointer's visibility and message boxes. WindowSystem builds the window
// tree, timers, routing and the message loop on top of it; SdlBackend is the
// real implementation, HeadlessBackend the one for tests and for running
// without a display.

#include "base/Result.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/Message.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ui {

// The window's contents were lost or its device scale changed: everything is
// to be drawn again.
struct Exposed {
    friend bool operator==(const Exposed&, const Exposed&) = default;
};
// The pointer left the window's client area.
struct PointerLeft {
    friend bool operator==(const PointerLeft&, const PointerLeft&) = default;
};
// No event will ever come again (a headless run whose input is used up).
struct InputEnded {
    friend bool operator==(const InputEnded&, const InputEnded&) = default;
};

// Events of the top-level window. Mouse positions are in its client
// coordinates, logical pixels; Close is a request from the user (close box,
// the window menu's Close, Alt+F4).
using Event = std::variant<MouseMove, ButtonDown, ButtonUp, KeyDown, TextInput, FocusGained,
                           FocusLost, Close, Exposed, PointerLeft, InputEnded>;

enum class CursorVisibility : unsigned char { Shown, Hidden };

// What a top-level window is made from. The border is always the fixed
// single one with a caption and only a close box; the user cannot resize it.
struct TopLevelDescription {
    std::string caption;
    int left = 0; // the outer edge of the frame on the screen, logical pixels
    int top = 0;
    Size client_size;
    Rgba background = kButtonFace;
    Image icon; // 32 x 32 RGBA, or empty for the window manager's default
};

class Backend {
  public:
    virtual ~Backend() = default;

    // A monotonic clock; timers are scheduled on it.
    virtual Timestamp now() const = 0;

    // Creates the native window, still hidden. An error when no display can be opened.
    virtual base::Status open(const TopLevelDescription& description) = 0;
    // Applies a changed description to the open window.
    virtual void update(const TopLevelDescription& description) = 0;
    virtual void show() = 0;
    // Destroys the native window; nothing is shown or delivered afterwards.
    virtual void close() = 0;

    // Device pixels per logical pixel of the open window (1 on an unscaled display).
    virtual double device_scale() const = 0;

    // The next event if one is waiting, without blocking.
    virtual std::optional<Event> poll_event() = 0;
    // Blocks until an event comes or `timeout` passes (forever without one);
    // nothing when the time ran out or the wake-up brought nothing of interest.
    virtual std::optional<Event> wait_event(std::optional<Duration> timeout) = 0;

    // Shows `frame`: the whole client area at device resolution.
    virtual void present(const Image& frame) = 0;
    // Shows `frame`, which differs from the frame shown before only inside
    // `changed` (device pixels): a backend may take over just that part.
    virtual void present_part(const Image& frame, Rect changed) {
        (void)changed;
        present(frame);
    }
    // Shows the pixels of `source`, whose top-left corner lies at (x, y),
    // inside `changed` (device pixels of the client area, within the
    // source), over the frame shown before: one copy straight from a
    // child's pixels, with no frame composed. False when the backend cannot
    // lay a part over what it shows (nothing shown yet, a new surface, or
    // no such path at all); the window system then composes the frame.
    virtual bool present_direct(ImageView source, int x, int y, Rect changed) {
        (void)source;
        (void)x;
        (void)y;
        (void)changed;
        return false;
    }
    virtual void set_cursor(CursorVisibility visibility) = 0;
    // A modal box; returns when the user has dismissed it.
    virtual void show_message_box(std::string_view title, std::string_view text) = 0;
    // The window system's clipboard; nothing where the backend has none
    // (the program then keeps its own).
    virtual Clipboard* clipboard() { return nullptr; }
    // What the window's texts say now, for screen readers (the page's live
    // region); announces() is false where the backend takes none of it, so
    // that nobody gathers the texts for nothing.
    virtual bool announces() const { return false; }
    virtual void announce(std::string_view text) { (void)text; }
    // The window on the whole screen, without its frame (true), or back in
    // its frame; whether the backend can. window_pixels() is the client
    // area's size in device pixels now (nothing where the backend cannot
    // tell), which on the screen is the screen's.
    virtual bool set_fullscreen(bool on) { return !on; }
    // Whether a text field has the keyboard focus: an on-screen keyboard
    // shows only then (keys from a real one arrive either way).
    virtual void set_text_wanted(bool wanted) { (void)wanted; }
    virtual Size window_pixels() const { return {}; }
};

} // namespace ui
