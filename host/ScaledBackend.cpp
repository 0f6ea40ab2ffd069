/*
 * Sizes are multiplied by the factor on their way down to the wrapped backend, and pointer
 * positions are divided by it on their way up. Opening and updating share one conversion, polling
 * and waiting share the other, so neither pair can disagree about the scale.
 */
#include "host/ScaledBackend.h"

#include "base/Result.h"

#include <type_traits>

namespace host {

ScaledBackend::ScaledBackend(ui::Backend& backend, int factor)
    : m_backend(backend), m_factor(factor) {
    // to_logical divides by the factor, so zero must not get past here.
    VERIFY(factor >= 1);
}

ui::TopLevelDescription ScaledBackend::enlarged(const ui::TopLevelDescription& description) const {
    ui::TopLevelDescription out = description;
    out.client_size = {description.client_size.width * m_factor,
                       description.client_size.height * m_factor};
    return out;
}

base::Status ScaledBackend::open(const ui::TopLevelDescription& description) {
    return m_backend.open(enlarged(description));
}

void ScaledBackend::update(const ui::TopLevelDescription& description) {
    m_backend.update(enlarged(description));
}

std::optional<ui::Event> ScaledBackend::to_logical(std::optional<ui::Event> event) const {
    if (!event)
        return event;
    std::visit(
        [this](auto& e) {
            using Kind = std::decay_t<decltype(e)>;
            // At factor 2 a click at (640, 480) becomes (320, 240). Events of other kinds go up as
            // they came.
            if constexpr (std::is_same_v<Kind, ui::MouseMove> ||
                          std::is_same_v<Kind, ui::ButtonDown> ||
                          std::is_same_v<Kind, ui::ButtonUp>)
                e.point = {e.point.x / m_factor, e.point.y / m_factor};
        },
        *event);
    return event;
}

std::optional<ui::Event> ScaledBackend::poll_event() {
    return to_logical(m_backend.poll_event());
}

std::optional<ui::Event> ScaledBackend::wait_event(std::optional<ui::Duration> timeout) {
    return to_logical(m_backend.wait_event(timeout));
}

} // namespace host
