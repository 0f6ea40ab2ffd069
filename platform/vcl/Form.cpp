/*
 * Turns a form's stored description into a window of the host. Properties are gathered in fields
 * first, scale_to_screen may then fit them to the screen's font, and show creates the form's
 * window, its children's windows, and gives one of them the focus. Scaling has to come before the
 * window is created, because create_handle copies the sizes and scale_by does not resize an
 * existing form window. The host is remembered at creation and must outlive the form, whose
 * destructor uses it.
 */
#include "platform/vcl/Form.h"

#include "platform/com/Himetric.h"
#include "platform/vcl/Exceptions.h"

namespace vcl {

namespace {

BorderStyle border_style_from(std::string_view property, const std::string& ident) {
    constexpr std::pair<std::string_view, BorderStyle> kStyles[] = {
        {"bsNone", BorderStyle::None},
        {"bsSingle", BorderStyle::Single},
        {"bsSizeable", BorderStyle::Sizeable},
        {"bsDialog", BorderStyle::Dialog},
        {"bsToolWindow", BorderStyle::ToolWindow},
        {"bsSizeToolWin", BorderStyle::SizeToolWin},
    };
    // Names are matched exactly, including case, and an unknown one throws instead of falling back
    // to a default style.
    for (auto [name, style] : kStyles)
        if (name == ident)
            return style;
    throw EReadError("Property " + std::string(property) + ": invalid value " + ident);
}

int scaled(int v, int multiplier, int divisor) {
    return com::mul_div(v, multiplier, divisor);
}

} // namespace

void TForm::set_property(std::string_view property, const Value& value) {
    if (property == "Caption")
        m_caption = string_property(property, value);
    else if (property == "ClientWidth")
        m_client_width = integer_property(property, value);
    else if (property == "ClientHeight")
        m_client_height = integer_property(property, value);
    else if (property == "BorderStyle")
        m_border_style = border_style_from(property, ident_property(property, value));
    else if (property == "BorderIcons")
        m_border_icons = set_property_value(property, value);
    else if (property == "Color")
        m_color = value.type == ValueType::Ident
                      ? value.text
                      : std::to_string(integer_property(property, value));
    else if (property == "Font.Charset")
        m_font.charset = value.type == ValueType::Ident
                             ? value.text
                             : std::to_string(integer_property(property, value));
    else if (property == "Font.Color")
        m_font.color = value.type == ValueType::Ident
                           ? value.text
                           : std::to_string(integer_property(property, value));
    else if (property == "Font.Height")
        m_font.height = integer_property(property, value);
    else if (property == "Font.Name")
        m_font.name = string_property(property, value);
    else if (property == "Font.Style")
        m_font.style = set_property_value(property, value);
    else if (property == "OldCreateOrder")
        m_old_create_order = boolean_property(property, value);
    else if (property == "PixelsPerInch")
        m_pixels_per_inch = integer_property(property, value);
    else if (property == "TextHeight")
        m_text_height = integer_property(property, value);
    else
        TWinControl::set_property(property, value);
}

void TForm::scale_to_screen(const WindowHost& host) {
    int const screen_height = host.text_height(m_font);
    // Without a usable measurement on either side there is no ratio to scale by, and a zero
    // divisor must not reach scale_by. Equal heights need no change.
    if (screen_height <= 0 || m_text_height <= 0 || screen_height == m_text_height)
        return;
    // The ratio is the measured text height over the stored one. With 13 stored and 16 measured, a
    // client width of 260 becomes 260 * 16 / 13 = 320. m_text_height is the divisor, so it may
    // only be updated afterwards.
    scale_by(screen_height, m_text_height);
    m_text_height = screen_height;
}

// Replaces the base version without calling it, so the form's own Left, Top, Width and Height keep
// their stored values while the client area, the font and the children are scaled.
void TForm::scale_by(int multiplier, int divisor) {
    m_client_width = scaled(m_client_width, multiplier, divisor);
    m_client_height = scaled(m_client_height, multiplier, divisor);
    m_font.height = scaled(m_font.height, multiplier, divisor);
    for (const auto& child : controls())
        child->scale_by(multiplier, divisor);
}

TForm::~TForm() {
    // The children go while the form's window still exists. Left to the base class, they would be
    // destroyed only after the window below them was gone.
    destroy_controls();
    if (handle_allocated() && m_host != nullptr)
        m_host->destroy_window(handle());
}

void TForm::create_handle(WindowHost& host) {
    m_host = &host;
    // With a window already there, a repeated call only creates the children's missing windows.
    if (!handle_allocated()) {
        FormWindow window;
        window.caption = m_caption;
        window.left = bounds().left;
        window.top = bounds().top;
        window.client_width = m_client_width;
        window.client_height = m_client_height;
        window.border_style = m_border_style;
        window.border_icons = m_border_icons;
        window.color = m_color;
        auto created = host.create_form_window(window);
        if (created.is_error())
            throw Exception("Cannot create window " + name() + ": " + created.error().reason);
        // Set before the children's windows are created, so that a child can find its parent's
        // handle. If a child then throws, the destructor still destroys this window.
        set_handle(created.value());
    }
    create_child_handles(host);
}

void TForm::show(WindowHost& host) {
    // Comes first because first_tab_stop passes over children that have no window yet; calling
    // show again reuses the windows that exist.
    create_handle(host);
    auto shown = host.show_window(handle());
    if (shown.is_error())
        // The window system's reason is written for the person at the
        // screen (no display, a refused window); the form's name is not.
        throw Exception(shown.error().reason);
    // The window becomes active with no active control: the first tab stop
    // takes the focus, so keys reach it without a click.
    if (TWinControl* first = first_tab_stop())
        host.set_focus(first->handle());
}

} // namespace vcl
