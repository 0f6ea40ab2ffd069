/*
 * Form windows are created and driven here by turning the class library's handles, bounds and
 * colour texts into the window system's own types. create_form_window comes first: the handle it
 * returns wraps the new window's id, and the later calls unwrap that id to reach the same window.
 * Creation and showing can fail and report it through their result.
 */
#include "host/WindowHostAdapter.h"

#include "platform/com/Himetric.h"
#include "platform/ui/MainIcon.h"

#include <charconv>

namespace host {

namespace {

// The line height of the form's font at 96 pixels per inch, as the
// description stores it (TextHeight 13 for an 11 px "MS Sans Serif").
constexpr int kStoredTextHeight = 13;

// The lowest byte is red: 0xFF8000 gives red 0x00, green 0x80, blue 0xFF. Alpha is set to opaque,
// since the stored number carries none.
ui::Rgba from_bgr(uint32_t value) {
    return ui::Rgba{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                    static_cast<uint8_t>((value >> 16) & 0xFF), 0xFF};
}

} // namespace

ui::Rgba form_colour(std::string_view colour) {
    struct Named {
        std::string_view name;
        ui::Rgba rgba;
    };
    static constexpr Named kNamed[] = {
        {"clBtnFace", ui::kButtonFace},
        {"clWindow", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"clWhite", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"clBlack", {0x00, 0x00, 0x00, 0xFF}},
    };
    // Names are matched exactly, case included, before the text is tried as a number.
    for (const Named& named : kNamed)
        if (named.name == colour)
            return named.rgba;
    int base = 10;
    if (colour.starts_with("$")) {
        colour.remove_prefix(1);
        base = 16;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(colour.data(), colour.data() + colour.size(), value, base);
    // The whole text must be a number of at most 24 bits. "12x" stops early, "$" alone leaves no
    // digits and "$1000000" is too large, so each gives the button face.
    if (error != std::errc{} || end != colour.data() + colour.size() || colour.empty() ||
        value > 0xFFFFFF)
        return ui::kButtonFace;
    return from_bgr(value);
}

// The font is ignored; with both densities at 96 the result is 13 * 96 / 96 = 13.
int WindowHostAdapter::text_height(const vcl::TFont&) const {
    return com::mul_div(kStoredTextHeight, pixels_per_inch(), kLogicalPixelsPerInch);
}

base::Result<com::HWND> WindowHostAdapter::create_form_window(const vcl::FormWindow& window) {
    ui::TopLevelDescription description;
    description.caption = window.caption;
    description.left = window.left;
    description.top = window.top;
    description.client_size = ui::Size{window.client_width, window.client_height};
    description.background = form_colour(window.color);
    description.icon = ui::main_icon();
    // The form handles no message of its own; everything it shows is its controls'.
    ui::WindowId const id = TRY(
        m_windows.create_window(std::move(description), [](ui::WindowId, const ui::Message&) {}));
    return handle_of(id);
}

base::Status WindowHostAdapter::show_window(com::HWND window) {
    // The window system's show takes no window, so another handle must be refused here or the main
    // window would appear in its place.
    if (window_id(window) != m_windows.top_level())
        return base::Error{"only the main window can be shown", 0};
    return m_windows.show();
}

void WindowHostAdapter::destroy_window(com::HWND window) {
    // Destroying the main window has already taken its children along.
    m_windows.destroy(window_id(window));
}

void WindowHostAdapter::set_window_bounds(com::HWND window, vcl::Bounds bounds) {
    m_windows.set_bounds(window_id(window),
                         ui::Rect{bounds.left, bounds.top, bounds.width, bounds.height});
}

void WindowHostAdapter::set_focus(com::HWND window) {
    m_windows.set_focus(window_id(window));
}

} // namespace host
