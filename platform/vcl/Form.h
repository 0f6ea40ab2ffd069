#pragma once

// Stand-in for the library's form class TForm: a top-level window built from
// a stored description. It applies the form properties the descriptions use
// (position, border, caption, client size, colour, font, the resolution the
// description was made at) and, shown, creates its window, then its
// controls' windows, then gives the first tab stop the keyboard focus.
// Left out: Position, WindowState, Visible, menus, icons, scroll bars, MDI,
// modal showing, and every event property.

#include "platform/vcl/Controls.h"

namespace vcl {

class TForm : public TWinControl {
  public:
    void set_property(std::string_view property, const Value& value) override;

    const std::string& caption() const { return m_caption; }
    int client_width() const { return m_client_width; }
    int client_height() const { return m_client_height; }
    BorderStyle border_style() const { return m_border_style; }
    const std::vector<std::string>& border_icons() const { return m_border_icons; }
    const std::string& color() const { return m_color; }
    const TFont& font() const { return m_font; }
    bool old_create_order() const { return m_old_create_order; }
    int pixels_per_inch() const { return m_pixels_per_inch; }
    int text_height() const { return m_text_height; }

    // Brings a description made for a line height of TextHeight to this
    // screen's line height of the same font: client size and controls scale
    // by the ratio; the window's screen position does not.
    void scale_to_screen(const WindowHost& host);

    // Creates the window (hidden), the controls' windows, shows it and
    // focuses the first tab stop. Throws on failure.
    void show(WindowHost& host);
    void create_handle(WindowHost& host) override;

    void scale_by(int multiplier, int divisor) override;
    Bounds client_rect() const override { return Bounds{0, 0, m_client_width, m_client_height}; }

    // Closes the controls, then destroys the window.
    ~TForm() override;

  protected:
    TForm() = default;

  private:
    WindowHost* m_host = nullptr;
    std::string m_caption;
    int m_client_width = 0;
    int m_client_height = 0;
    BorderStyle m_border_style = BorderStyle::Sizeable;
    std::vector<std::string> m_border_icons = {"biSystemMenu", "biMinimize", "biMaximize"};
    std::string m_color = "clBtnFace";
    TFont m_font;
    bool m_old_create_order = false;
    int m_pixels_per_inch = 96;
    int m_text_height = 13;
};

} // namespace vcl
