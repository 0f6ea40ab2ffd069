#pragma once

// A window a whole number of times larger than its description asks, for
// screens whose desktop does not scale windows (davizo --scale N). It sits
// between the window system and the real backend and makes the window look
// to both as it would on a desktop scaled by N: the native window is opened
// N times the size, the device scale reported upwards is N times the
// backend's, so the window system and the player draw the movie at N times
// the pixels (crisp, not stretched), and pointer positions come back divided
// by N into the window's logical pixels. The frame stays where the
// description places it: the screen's own pixels are not scaled.
//
// On the whole screen (davizo --fullscreen, or F11 in the window, which
// goes there and back) the window takes the screen and the client area the
// largest size that fits it, drawn at that size as above (now by any
// factor), in the middle of the screen on the window's background colour;
// pointer positions are mapped back from there.

#include "platform/ui/Backend.h"

namespace host {

class ScaledBackend final : public ui::Backend {
  public:
    // `backend` must outlive this; `factor` is at least 1. `fullscreen`:
    // the window starts on the whole screen.
    ScaledBackend(ui::Backend& backend, int factor, bool fullscreen = false);

    ui::Timestamp now() const override { return m_backend.now(); }
    base::Status open(const ui::TopLevelDescription& description) override;
    void update(const ui::TopLevelDescription& description) override;
    void show() override;
    void close() override { m_backend.close(); }
    double device_scale() const override;
    std::optional<ui::Event> poll_event() override;
    std::optional<ui::Event> wait_event(std::optional<ui::Duration> timeout) override;
    bool show(ui::ImageView image, int x, int y, ui::Rect area, ui::Layer layer) override;
    void set_cursor(ui::CursorVisibility visibility) override { m_backend.set_cursor(visibility); }
    void show_message_box(std::string_view title, std::string_view text) override {
        m_backend.show_message_box(title, text);
    }
    ui::Clipboard* clipboard() override { return m_backend.clipboard(); }
    void set_modal_round(ModalRound round) override { m_backend.set_modal_round(std::move(round)); }
    bool announces() const override { return m_backend.announces(); }
    void announce(std::string_view text) override { m_backend.announce(text); }
    void set_text_wanted(bool wanted) override { m_backend.set_text_wanted(wanted); }

    bool fullscreen() const { return m_fullscreen; }

  private:
    // Where the client area lies on the screen: its device pixels' offset
    // and the device pixels per logical pixel.
    struct Fit {
        int x = 0, y = 0;
        double scale = 1;
    };
    ui::TopLevelDescription enlarged(const ui::TopLevelDescription& description) const;
    std::optional<ui::Event> to_logical(std::optional<ui::Event> event);
    Fit fit() const;
    // F11: to the screen and back.
    void toggle_fullscreen();

    ui::Backend& m_backend;
    int m_factor;
    bool m_fullscreen;
    ui::TopLevelDescription m_description; // as asked, not enlarged
    ui::Image m_screen;                    // the last letterboxed frame
};

} // namespace host
