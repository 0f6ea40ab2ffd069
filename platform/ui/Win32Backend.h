#pragma once

// The real window on Windows: a Win32 top-level window of its own class,
// its message loop, and the player's pixels shown by WM_PAINT through
// StretchDIBits from a kept device-independent bitmap.
//
// The frame: a single fixed border with a caption and the system menu
// (close box only: no minimise or maximise box, no sizing border), the
// client area of the description at the outer position it gives, both
// scaled by the window's DPI over 96 (the program declares itself
// per-monitor DPI-aware in its manifest; on a system that scales it
// instead, the DPI is 96 and Windows stretches the window).
//
// Input: mouse positions in logical pixels, presses counted into double and
// triple clicks by the system's double-click time and distance, keys from
// WM_KEYDOWN with Shift and Ctrl, text from WM_CHAR (so the keyboard
// layout, dead keys and input methods compose it),
// the pointer hidden over the client area through WM_SETCURSOR. Message
// boxes are MessageBoxW, the clipboard the Win32 one in CF_UNICODETEXT.
// Timers are the window system's: the wait for messages ends at the next
// deadline (MsgWaitForMultipleObjectsEx), so ticks keep their grid instead of
// WM_TIMER's coalescing. While the system runs a loop of its own (the
// caption held and dragged, the window menu open: from WM_ENTERSIZEMOVE or
// WM_ENTERMENULOOP to their exits) that wait does not run; a WM_TIMER, which
// those loops dispatch, is set for the next deadline instead and runs the
// window system's round from there.
//
// The icon is the executable's icon resource "MAINICON" where it has one,
// else the description's image.

#include "platform/ui/Backend.h"
#include "platform/ui/Win32Clipboard.h"
#include "platform/ui/Win32Input.h"

#include <chrono>
#include <deque>
#include <vector>

struct HWND__;
struct HICON__;

namespace ui {

class Win32Backend final : public Backend {
  public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    Timestamp now() const override;
    base::Status open(const TopLevelDescription& description) override;
    void update(const TopLevelDescription& description) override;
    void show() override;
    void close() override;
    double device_scale() const override { return m_scale; }
    std::optional<Event> poll_event() override;
    std::optional<Event> wait_event(std::optional<Duration> timeout) override;
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override;
    void set_cursor(CursorVisibility visibility) override;
    void show_message_box(std::string_view title, std::string_view text) override;
    Clipboard* clipboard() override { return &m_clipboard; }
    void set_modal_round(ModalRound round) override { m_modal_round = std::move(round); }
    bool set_fullscreen(bool on) override;
    Size window_pixels() const override;

    HWND__* native_window() const { return m_window; }

    // The window procedure's work, for the procedure itself.
    long long handle_message(unsigned message, unsigned long long wparam, long long lparam);

  private:
    // Moves the frame so that the client area has the description's size at
    // the current DPI, its outer edge at the description's position.
    void place_frame();
    void apply_icon();
    // Converts the pixels of `source` (its corner at (x, y) of the bitmap)
    // inside `area` into the bitmap WM_PAINT shows.
    void keep(ImageView source, int x, int y, Rect area);
    void paint();
    void pump();
    std::optional<Event> take();
    bool pointer_over_client() const;
    void enter_system_loop();
    void leave_system_loop();
    // The WM_TIMER of a system loop: a round, and the timer set for the next deadline.
    void run_modal_round();
    void arm_system_loop_timer(Duration delay);

    std::chrono::steady_clock::time_point m_start;
    HWND__* m_window = nullptr;
    HICON__* m_big_icon = nullptr;
    HICON__* m_small_icon = nullptr;
    bool m_icons_owned = false; // made from the image, not loaded from resources
    TopLevelDescription m_description;
    double m_scale = 1.0;
    std::deque<Event> m_events;
    // The last frame, as the bitmap StretchDIBits shows: BGRX, top row first.
    std::vector<std::uint32_t> m_bitmap;
    Size m_bitmap_size;
    CursorVisibility m_cursor = CursorVisibility::Shown;
    bool m_tracking_leave = false;
    InputState m_input;
    Win32Clipboard m_clipboard;
    ModalRound m_modal_round;
    int m_system_loops = 0; // the system's move, size and menu loops running
    bool m_in_modal_round = false;
};

} // namespace ui
