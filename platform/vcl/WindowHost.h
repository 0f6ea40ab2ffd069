#pragma once

// What the window class stand-ins need from the window system under them.
// The library's forms and controls are written against this interface and
// know nothing of the real window layer; an adapter over platform/ui's
// WindowSystem implements it for the program, and tests use a fake. Window
// handles are com::HWND, whose value is the window layer's window id.

#include "base/Result.h"
#include "platform/com/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class BorderStyle : uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// Positions and sizes in logical pixels.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Bounds&) const = default;
};

struct TFont {
    std::string charset = "DEFAULT_CHARSET";
    std::string color = "clWindowText";
    int height = -11; // negative: character height in pixels at the description's resolution
    std::string name = "MS Sans Serif";
    std::vector<std::string> style; // fsBold, fsItalic, ...; empty: regular

    bool operator==(const TFont&) const = default;
};

// A top-level window as a form asks for it.
struct FormWindow {
    std::string caption;
    int left = 0; // outer edge of the frame on the screen
    int top = 0;
    int client_width = 0;
    int client_height = 0;
    BorderStyle border_style = BorderStyle::Sizeable;
    std::vector<std::string> border_icons; // biSystemMenu, biMinimize, biMaximize, biHelp
    std::string color = "clBtnFace";       // a colour identifier or "$00BBGGRR"
};

class WindowHost {
  public:
    virtual ~WindowHost() = default;

    // The screen's logical pixels per inch.
    virtual int pixels_per_inch() const = 0;
    // The height of a line of `font` on this screen, pixels: what a
    // description's TextHeight is compared against to scale it.
    virtual int text_height(const TFont& font) const = 0;

    // A hidden top-level window; an error when none can be made.
    virtual base::Result<com::HWND> create_form_window(const FormWindow& window) = 0;
    virtual base::Status show_window(com::HWND window) = 0;
    virtual void destroy_window(com::HWND window) = 0;
    // Moves a control's window within its parent's client area.
    virtual void set_window_bounds(com::HWND window, Bounds bounds) = 0;
    virtual void set_focus(com::HWND window) = 0;

    // Dispatches messages until the main window is closed; the exit code.
    // Errors inside are shown and the loop goes on.
    virtual int run_message_loop() = 0;
    // The error box, titled "Application Error".
    virtual void show_error(std::string_view text) = 0;
};

} // namespace vcl
