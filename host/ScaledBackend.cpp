/*
 * Wraps another window backend so that its client sees one logical window while the real one is a
 * whole number of times larger or fills the screen. Descriptions are enlarged on the way down, and
 * pointer positions are converted back on the way up. In a window, images pass straight through;
 * on the whole screen they are composed into a kept, screen-sized frame. The unscaled description
 * stored by open() and update() is what the fullscreen fit is computed from.
 */
#include "host/ScaledBackend.h"

#include "base/Result.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace host {

// The fullscreen argument is only a wish until show() has asked the backend for it.
ScaledBackend::ScaledBackend(ui::Backend& backend, int factor, bool fullscreen)
    : m_backend(backend), m_factor(factor), m_fullscreen(fullscreen) {
    VERIFY(factor >= 1);
}

// Takes the smaller of the two ratios so that the whole client area fits, and centres it. A 398 x
// 398 window on a 1920 x 1080 screen gets scale 1080 / 398, about 2.714, a side of 1080 and the
// offset 420, 0.
ScaledBackend::Fit ScaledBackend::fit() const {
    ui::Size const screen = m_backend.window_pixels();
    ui::Size const logical = m_description.client_size;
    // With no usable size yet, the windowed scale stands in, which also avoids dividing by zero.
    if (screen.width <= 0 || screen.height <= 0 || logical.width <= 0 || logical.height <= 0)
        return {0, 0, m_backend.device_scale() * m_factor};
    double const scale = std::min(static_cast<double>(screen.width) / logical.width,
                                  static_cast<double>(screen.height) / logical.height);
    auto const side = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {std::max(0, (screen.width - side(logical.width)) / 2),
            std::max(0, (screen.height - side(logical.height)) / 2), scale};
}

double ScaledBackend::device_scale() const {
    return m_fullscreen ? fit().scale : m_backend.device_scale() * m_factor;
}

void ScaledBackend::show() {
    m_backend.show();
    if (m_fullscreen && !m_backend.set_fullscreen(true))
        m_fullscreen = false;
}

void ScaledBackend::toggle_fullscreen() {
    bool const on = !m_fullscreen;
    // Entering counts only if the backend confirms it; leaving is recorded whatever it answers.
    if (m_backend.set_fullscreen(on) == on || !on)
        m_fullscreen = on;
    // Dropping the kept frame makes show() refuse partial images until a whole frame has been
    // drawn.
    m_screen = {};
}

ui::TopLevelDescription ScaledBackend::enlarged(const ui::TopLevelDescription& description) const {
    ui::TopLevelDescription out = description;
    out.client_size = {description.client_size.width * m_factor,
                       description.client_size.height * m_factor};
    return out;
}

base::Status ScaledBackend::open(const ui::TopLevelDescription& description) {
    m_description = description;
    return m_backend.open(enlarged(description));
}

void ScaledBackend::update(const ui::TopLevelDescription& description) {
    m_description = description;
    m_backend.update(enlarged(description));
}

std::optional<ui::Event> ScaledBackend::to_logical(std::optional<ui::Event> event) {
    if (!event)
        return event;
    if (const auto* key = std::get_if<ui::KeyDown>(&*event); key && key->key.key == ui::Key::F11) {
        toggle_fullscreen();
        // Everything drawn again at the new size.
        return ui::Exposed{};
    }
    Fit const at = fit();
    double const native = m_backend.device_scale();
    std::visit(
        [&](auto& e) {
            using Kind = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Kind, ui::MouseMove> ||
                          std::is_same_v<Kind, ui::ButtonDown> ||
                          std::is_same_v<Kind, ui::ButtonUp>) {
                // The backend's units become pixels, then lose the border and the scale: with
                // native scale 1 and the fit above, x = 960 gives (960 - 420) / 2.714, about 199,
                // the middle of 398. Positions over the borders fall outside the client area.
                if (m_fullscreen)
                    e.point = {(e.point.x * native - at.x) / at.scale,
                               (e.point.y * native - at.y) / at.scale};
                else
                    e.point = {e.point.x / m_factor, e.point.y / m_factor};
            }
        },
        *event);
    return event;
}

bool ScaledBackend::show(ui::ImageView image, int x, int y, ui::Rect area, ui::Layer layer) {
    if (!m_fullscreen)
        return m_backend.show(image, x, y, area, layer);
    // On the screen the client area lies in the middle of a screen-sized
    // frame kept here: what changed is copied into it and that part of it
    // shown, or all of it when the screen's frame is new.
    ui::Size const screen = m_backend.window_pixels();
    Fit const at = fit();
    bool whole = layer == ui::Layer::Frame;
    if (m_screen.size != screen) {
        if (!whole)
            return false; // the caller shows a whole frame instead
        m_screen = ui::Image::filled(screen, m_description.background);
    } else if (whole) {
        m_screen = ui::Image::filled(screen, m_description.background);
    }
    // The screen is expressed in client pixels here, hence the negative origin. The area is
    // clipped to the screen only, so it must already lie within the image placed at x, y.
    ui::Rect const part = ui::intersect(area, ui::Rect{-at.x, -at.y, screen.width, screen.height});
    // Adding at.x and at.y turns client positions into screen ones; subtracting x and y turns them
    // into positions in the image.
    for (int row = part.y; row < part.y + part.height; ++row)
        std::memcpy(
            &m_screen.pixels[(static_cast<std::size_t>(row + at.y) * screen.width + part.x + at.x) *
                             ui::kBytesPerPixel],
            &image.pixels[(static_cast<std::size_t>(row - y) * image.size.width + part.x - x) *
                          ui::kBytesPerPixel],
            static_cast<std::size_t>(part.width) * ui::kBytesPerPixel);
    ui::ImageView const view{m_screen.size, m_screen.pixels.data()};
    if (whole)
        return m_backend.show(view, 0, 0, ui::Rect{0, 0, screen.width, screen.height},
                              ui::Layer::Frame);
    // Nothing visible changed, and true keeps the caller from sending a whole frame.
    if (part.is_empty())
        return true;
    return m_backend.show(view, 0, 0, {part.x + at.x, part.y + at.y, part.width, part.height},
                          ui::Layer::Over);
}

std::optional<ui::Event> ScaledBackend::poll_event() {
    return to_logical(m_backend.poll_event());
}

std::optional<ui::Event> ScaledBackend::wait_event(std::optional<ui::Duration> timeout) {
    return to_logical(m_backend.wait_event(timeout));
}

} // namespace host
