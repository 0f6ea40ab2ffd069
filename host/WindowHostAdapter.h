#pragma once

// The window class library's view of the window system: vcl::WindowHost
// over platform/ui's WindowSystem. Each call maps onto one call of the
// window system; window handles carry the window system's window ids.
// Sizes stay in logical pixels at 96 per inch: on a scaled display the
// window system enlarges the window and its drawing by the display's
// factor, so the description needs no scaling of its own.

#include "platform/ui/WindowSystem.h"
#include "platform/vcl/WindowHost.h"

namespace host {

inline constexpr int kLogicalPixelsPerInch = 96;

class WindowHostAdapter final : public vcl::WindowHost {
  public:
    // `windows` must outlive the adapter.
    explicit WindowHostAdapter(ui::WindowSystem& windows) : m_windows(windows) {}

    int pixels_per_inch() const override { return kLogicalPixelsPerInch; }
    int text_height(const vcl::TFont& font) const override;

    base::Result<com::HWND> create_form_window(const vcl::FormWindow& window) override;
    base::Status show_window(com::HWND window) override;
    void destroy_window(com::HWND window) override;
    void set_window_bounds(com::HWND window, vcl::Bounds bounds) override;
    void set_focus(com::HWND window) override;

    int run_message_loop() override { return m_windows.run(); }
    void show_error(std::string_view text) override { m_windows.show_error(text); }

  private:
    ui::WindowSystem& m_windows;
};

// The window system's id for a handle, and back.
inline ui::WindowId window_id(com::HWND window) {
    return ui::WindowId{static_cast<uint32_t>(window)};
}
inline com::HWND handle_of(ui::WindowId id) {
    return com::HWND{static_cast<uint32_t>(id)};
}

// A form colour ("clBtnFace", "$00BBGGRR" or a number 0x00BBGGRR) as the
// window system's colour; unknown names give the button face.
ui::Rgba form_colour(std::string_view colour);

} // namespace host
