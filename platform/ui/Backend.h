#pragma once

// The narrow interface under the window system: one top-level window, the
// events that come out of it, a clock, presentation of a composed frame,
// the pointer's visibility and message boxes. WindowSystem builds the window
// tree, timers, routing and the message loop on top of it. Four backends
// implement it: SdlBackend (Linux: X11 or Wayland), Win32Backend (Windows),
// BrowserBackend (a web page's canvas), and HeadlessBackend (no display:
// tests and the headless runner). What is shown is checked here once; each
// backend only copies the rectangle of pixels it is handed into its window.

#include "base/Result.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/Message.h"

#include <functional>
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

// How the pixels a backend shows lie over what its window showed before.
enum class Layer : unsigned char {
    // A new frame, its top-left corner at the client area's; what it does
    // not reach shows the window's background.
    Frame,
    // A part laid over the frame shown before.
    Over,
};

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

    // Presentation: the window system calls these three. They make the
    // checks every window needs (an image that is one, a part within the
    // frame shown and within the pixels given, a frame shown to lay a part
    // over) and hand what is left to show(), the one call a backend makes.

    // Shows `frame`: the whole client area at device resolution.
    void present(const Image& frame);
    // Shows `frame`, which differs from the frame shown before only inside
    // `changed` (device pixels): just that part where the window still
    // holds the frame before, otherwise all of it.
    void present_part(const Image& frame, Rect changed);
    // Shows the pixels of `source`, whose top-left corner lies at (x, y),
    // inside `changed` (device pixels of the client area, within the
    // source), over the frame shown before: one copy straight from a
    // child's pixels, with no frame composed. False when the window cannot
    // lay a part over what it shows (nothing shown yet, a new surface); the
    // window system then composes the frame.
    bool present_direct(ImageView source, int x, int y, Rect changed);

    // Shows the pixels of `image`, whose top-left corner lies at (x, y) of
    // the client area, inside `area` (device pixels, within the image; for
    // Layer::Over also within the frame shown before). False when nothing
    // was shown: the window is not open, or for Layer::Over it no longer
    // holds the frame shown before (a new surface since, or none shown).
    // Called by the present calls above, or by a backend that wraps another.
    virtual bool show(ImageView image, int x, int y, Rect area, Layer layer) = 0;

    virtual void set_cursor(CursorVisibility visibility) = 0;
    // A modal box; returns when the user has dismissed it.
    virtual void show_message_box(std::string_view title, std::string_view text) = 0;
    // The window system's clipboard; nothing where the backend has none
    // (the program then keeps its own).
    virtual Clipboard* clipboard() { return nullptr; }

    // Where the system runs loops of its own that the program's wait never
    // sees (Windows while the user drags the window by its caption or holds
    // its menu open), the backend calls `round` from inside them whenever a
    // timer falls due: one round of the window system's loop over the
    // events already taken, which answers how long until the next timer
    // (nothing when none is set). Empty to stop. Backends whose loop is
    // always the program's have nothing to do with it.
    using ModalRound = std::function<std::optional<Duration>()>;
    virtual void set_modal_round(ModalRound round) { (void)round; }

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

  private:
    // The size of the frame last shown whole; nothing until one was.
    Size m_shown;
};

} // namespace ui
