#pragma once

// The window in a web page: the page's canvas is the client area, drawn
// with putImageData of the part that changed; the page's title is the
// caption and its favicon the icon. Input comes from DOM events through
// emscripten's HTML5 interface: the mouse over the canvas (held buttons
// follow the pointer anywhere on the page, as a captured mouse does), keys
// and characters from a small text field of the page that holds the
// keyboard focus for the canvas, so that keyboard layouts, dead keys and
// input methods compose characters as in any field. Copy, cut and paste
// are the browser's clipboard events on that field.
//
// The browser owns the loop: nothing may block. run_in_browser() hands the
// window system's loop to it; a round then runs when the next timer is due
// (a browser timeout, so a page at rest wakes only at the movie's rate), at
// the next animation frame after pointer moves (one picture a frame however
// often they come), and at once after every other input event, so that the
// program has seen a copy key before the copy event asks for the text.
//
// Size: the window takes the largest box that fits the page's (the
// viewport, or the screen in fullscreen), as a window at --scale does on
// the desktop: the canvas holds that box's device pixels (the page's box
// times devicePixelRatio, in whole pixels), the program draws the movie at
// that size, and pointer positions are mapped back into the window's
// logical pixels. A new size of the page or a changed ratio (zoom, a move
// to another screen) resizes it and has everything drawn again.
//
// Left out: closing (a page is closed by the browser, and with it the
// program), moving the window, and modal boxes: a message box is a line in
// the page and does not wait.

#include "platform/ui/Backend.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class WindowSystem;

class BrowserBackend final : public Backend {
  public:
    BrowserBackend();
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    Timestamp now() const override;
    base::Status open(const TopLevelDescription& description) override;
    void update(const TopLevelDescription& description) override;
    void show() override;
    void close() override;
    double device_scale() const override { return m_scale; }
    std::optional<Event> poll_event() override;
    // The browser cannot wait: the same as poll_event().
    std::optional<Event> wait_event(std::optional<Duration> timeout) override;
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override;
    void set_cursor(CursorVisibility visibility) override;
    void show_message_box(std::string_view title, std::string_view text) override;
    Clipboard* clipboard() override { return &m_clipboard; }
    // Into the page's live region.
    bool announces() const override { return m_open; }
    void announce(std::string_view text) override;
    // The keyboard's field asks for the phone's numeric keyboard only then.
    void set_text_wanted(bool wanted) override;

    // Input handlers: queue an event, then let the loop handle it at once
    // (pointer moves at the next animation frame).
    void push(Event event);
    // Has the listener called at the next animation frame, once however
    // often this is asked before then.
    void call_listener_next_frame();
    // Called after each event pushed that is to be handled at once (the
    // loop's round); not while one runs.
    void set_input_listener(void (*listener)(void*), void* user) {
        m_listener = listener;
        m_listener_user = user;
    }
    bool button_held() const { return m_buttons_held > 0; }
    void button_changed(bool down) { m_buttons_held += down ? 1 : (m_buttons_held > 0 ? -1 : 0); }
    // The finger that stands for the mouse, while it touches the canvas.
    std::optional<long> finger() const { return m_finger; }
    void set_finger(std::optional<long> finger) { m_finger = finger; }
    bool is_open() const { return m_open; }
    Size client_size() const { return m_description.client_size; }

  private:
    // What the program copies goes to the page, for the copy and cut events
    // that follow the key; a paste comes from the paste event as typed text,
    // so reading gives back only what the program itself put here.
    class PageClipboard final : public Clipboard {
      public:
        std::string text(Selection selection) override { return m_texts.text(selection); }
        void set_text(Selection selection, std::string_view text) override;

      private:
        MemoryClipboard m_texts;
    };

    // Device pixels per logical pixel for the page's box now.
    double fitted_scale() const;
    void resize_canvas();

    TopLevelDescription m_description;
    bool m_open = false;
    bool m_shown = false; // the canvas holds a picture since its last resize
    double m_scale = 1.0;
    int m_buttons_held = 0;
    std::optional<long> m_finger;
    std::deque<Event> m_events;
    void (*m_listener)(void*) = nullptr;
    void* m_listener_user = nullptr;
    bool m_frame_asked = false;
    PageClipboard m_clipboard;
};

// Hands `windows`' loop to the browser and returns: a round of it runs when
// its next timer is due and after input events from `backend`. Both
// must live as long as the page; the window must have been created.
void run_in_browser(WindowSystem& windows, BrowserBackend& backend);

} // namespace ui
