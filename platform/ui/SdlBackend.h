#pragma once

// The real window: an SDL2 window that shows the composed frame at the
// display's native resolution. The frame is copied into the window's own
// surface (SDL's framebuffer: MIT-SHM or plain images on X11); no renderer,
// so no GL stack is loaded for what is one copy a frame. A part changed in
// one child's pixels (the player's picture at each tick) is copied from
// those pixels straight into the surface, in its format. (Where the video
// driver has no framebuffer of its own, Wayland, SDL puts a renderer
// behind the surface.)
//
// What the frame looks like is the window manager's business, so only hints
// can be given: the window is not resizable (SDL fixes its minimum and
// maximum size to the client size, which also makes most X11 window managers
// drop the maximise button), and on X11 the Motif hints ask for a border,
// a caption and a window menu with only move and close. A window manager may
// ignore the Motif hints and keep a minimise button; Wayland compositors give
// no way to drop it at all.
//
// HiDPI: the window is created with SDL_WINDOW_ALLOW_HIGHDPI; where the
// display scales windows (Wayland, macOS) the window's size in pixels, and
// its surface, are larger than its size and device_scale() reports the ratio. SDL 2.26 on X11 does
// not scale windows; there the desktop's "Xft.dpi" resource gives the scale, the window is made
// that much larger and mouse positions are divided by it.

#include "platform/ui/Backend.h"
#include "platform/ui/SdlClipboard.h"
#include "platform/ui/SdlEvents.h"

#include <chrono>

struct SDL_Window;

namespace ui {

class SdlBackend final : public Backend {
  public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Timestamp now() const override;
    base::Status open(const TopLevelDescription& description) override;
    void update(const TopLevelDescription& description) override;
    void show() override;
    void close() override;
    double device_scale() const override;
    std::optional<Event> poll_event() override;
    std::optional<Event> wait_event(std::optional<Duration> timeout) override;
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override;
    void set_cursor(CursorVisibility visibility) override;
    void show_message_box(std::string_view title, std::string_view text) override;
    Clipboard* clipboard() override { return &m_clipboard; }
    bool set_fullscreen(bool on) override;
    Size window_pixels() const override;

    // The open window, for callers that need SDL itself (nothing while closed).
    SDL_Window* native_window() const { return m_window; }

  private:
    void place_frame();
    // The next event SDL already holds, without reading the display.
    std::optional<Event> take_queued();
    void apply_icon(const Image& icon);
    // Logical pixels to SDL's window coordinates.
    int to_window(int logical) const;

    std::chrono::steady_clock::time_point m_start;
    bool m_video_started = false;
    SDL_Window* m_window = nullptr;
    X11InputWait m_input_wait;
    // SDL's queue has taken in what the display had since the last poll
    // that found nothing.
    bool m_pumped = false;
    // The surface the last frame went into: a part can only be laid over that.
    const void* m_shown_surface = nullptr;
    TopLevelDescription m_description;
    // SDL window coordinates per logical pixel: the desktop's scale where
    // SDL leaves scaling to the program, otherwise 1.
    double m_window_scale = 1.0;
    SdlClipboard m_clipboard;
};

} // namespace ui
