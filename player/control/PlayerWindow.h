#pragma once

// The player's window while the player is active in place: a child of the
// container's window at the bounds the container gives, with a timer at
// the movie's frame rate that drives the frame ticks. It draws the display
// list on paint and after each tick, maps the pointer back to stage pixels
// and hands the pointer and the keyboard to the stage.

#include "platform/com/Types.h"
#include "platform/ui/WindowSystem.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"

#include <string>

namespace control {

// The timer that drives frame ticks, on the player's own window.
inline constexpr ui::TimerId kFrameTimer = 1;

class PlayerWindow {
  public:
    // `windows` must outlive the window.
    explicit PlayerWindow(ui::WindowSystem& windows) : m_windows(windows) {}
    ~PlayerWindow() { close(); }
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Opens the window in `parent` at `position`. Without a movie (`stage`
    // and `drawer` null) it shows a blank player; with one, both must
    // outlive the window.
    base::Status open(com::HWND parent, const com::RECT& position, stage::Stage* stage,
                      picture::FrameDrawer* drawer);
    // Closes the window, if open; the timer stops with it.
    void close();
    bool is_open() const { return m_window != ui::kNoWindow; }
    ui::WindowId id() const { return m_window; }
    // Kept while closed: the next open takes its own position.
    void set_bounds(const ui::Rect& bounds);
    // Pictures drawn since the window first opened.
    int pictures() const { return m_pictures; }

  private:
    void handle_message(const ui::Message& message);
    void handle_pointer(ui::Point point);
    void handle_key(const ui::KeyPress& key);
    void update_picture(picture::Redraw redraw);
    void sync_cursor();
    // The dynamic fields' texts to the screen reader, when they changed.
    void announce_fields();
    // Whether a field has the focus, told to the window system when it changes.
    void sync_text_wanted();

    ui::WindowSystem& m_windows;
    stage::Stage* m_stage = nullptr;
    picture::FrameDrawer* m_drawer = nullptr;
    ui::WindowId m_window = ui::kNoWindow;
    ui::Rect m_bounds;
    bool m_cursor_hidden = false;
    bool m_blank_shown = false;
    std::string m_said; // what the fields said, as last announced
    bool m_text_wanted = false;
    int m_pictures = 0;
};

} // namespace control
