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

#include "platform/ui/Backend.h"

namespace host {

class ScaledBackend final : public ui::Backend {
  public:
    // `backend` must outlive this; `factor` is at least 1.
    ScaledBackend(ui::Backend& backend, int factor);

    ui::Timestamp now() const override { return m_backend.now(); }
    base::Status open(const ui::TopLevelDescription& description) override;
    void update(const ui::TopLevelDescription& description) override;
    void show() override { m_backend.show(); }
    void close() override { m_backend.close(); }
    double device_scale() const override { return m_backend.device_scale() * m_factor; }
    std::optional<ui::Event> poll_event() override;
    std::optional<ui::Event> wait_event(std::optional<ui::Duration> timeout) override;
    void present(const ui::Image& frame) override { m_backend.present(frame); }
    void present_part(const ui::Image& frame, ui::Rect changed) override {
        m_backend.present_part(frame, changed);
    }
    bool present_direct(ui::ImageView source, int x, int y, ui::Rect changed) override {
        return m_backend.present_direct(source, x, y, changed);
    }
    void set_cursor(ui::CursorVisibility visibility) override { m_backend.set_cursor(visibility); }
    void show_message_box(std::string_view title, std::string_view text) override {
        m_backend.show_message_box(title, text);
    }
    ui::Clipboard* clipboard() override { return m_backend.clipboard(); }
    bool announces() const override { return m_backend.announces(); }
    void announce(std::string_view text) override { m_backend.announce(text); }

  private:
    ui::TopLevelDescription enlarged(const ui::TopLevelDescription& description) const;
    std::optional<ui::Event> to_logical(std::optional<ui::Event> event) const;

    ui::Backend& m_backend;
    int m_factor;
};

} // namespace host
