// The message loop half of WindowSystem: routing backend events to window
// procedures, posted messages, paints, timers and waiting.

#include "platform/ui/WindowSystem.h"

#include <exception>

namespace ui {

void WindowSystem::dispatch(WindowId window, const Message& message) {
    const Window* w = find(window);
    if (!w || !w->procedure || !*w->procedure)
        return;
    // Hold the procedure: it may destroy its own window while it runs.
    std::shared_ptr<WindowProcedure> procedure = w->procedure;
    try {
        (*procedure)(window, message);
    } catch (const std::exception& error) {
        show_error(error.what());
    } catch (...) {
        show_error("An unknown error occurred.");
    }
}

void WindowSystem::send(WindowId window, const Message& message) {
    const Window* w = find(window);
    if (!w || !w->procedure || !*w->procedure)
        return;
    std::shared_ptr<WindowProcedure> procedure = w->procedure;
    (*procedure)(window, message);
}

void WindowSystem::post(WindowId window, Message message) {
    if (is_window(window))
        m_posted.emplace_back(window, std::move(message));
}

void WindowSystem::quit(int exit_code) {
    m_exit_code = exit_code;
    m_quit = true;
}

void WindowSystem::set_focus(WindowId window) {
    if (!is_window(window) || window == m_focus)
        return;
    WindowId old = m_focus;
    m_focus = window;
    if (m_active) {
        dispatch(old, FocusLost{});
        dispatch(window, FocusGained{});
    }
}

WindowId WindowSystem::window_at(Point point) const {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (it->id != m_top && visible_bounds(it->id).contains(point))
            return it->id;
    }
    return m_top;
}

Point WindowSystem::to_client(WindowId window, Point point) const {
    if (window == m_top)
        return point;
    Rect b = bounds(window);
    return Point{point.x - b.x, point.y - b.y};
}

void WindowSystem::handle_mouse(const Event& event, Point point) {
    // While a button is held the window it went down in keeps the mouse, so
    // a drag that leaves a control still reaches it.
    m_hover = window_at(point);
    WindowId target = m_capture != kNoWindow ? m_capture : m_hover;
    Point local = to_client(target, point);
    if (const auto* down = std::get_if<ButtonDown>(&event)) {
        if (m_buttons_down++ == 0)
            m_capture = target;
        update_cursor();
        dispatch(target, ButtonDown{local, down->button, down->clicks, down->modifiers});
    } else if (const auto* up = std::get_if<ButtonUp>(&event)) {
        if (m_buttons_down > 0 && --m_buttons_down == 0)
            m_capture = kNoWindow;
        update_cursor();
        dispatch(target, ButtonUp{local, up->button});
    } else {
        update_cursor();
        dispatch(target, MouseMove{local});
    }
}

void WindowSystem::activate() {
    m_active = true;
    // Activating a window with no active control gives the focus to the
    // first tab stop, so keys reach the control without a click.
    if (!is_window(m_focus))
        m_focus = m_windows.size() > 1 ? m_windows[1].id : m_top;
    dispatch(m_focus, FocusGained{});
}

void WindowSystem::deactivate() {
    m_active = false;
    dispatch(m_focus, FocusLost{});
}

void WindowSystem::handle_event(const Event& event) {
    // Keys only come to the active window. Without a window manager no one
    // may have said so (an X server alone sends no activation), so the
    // first key does.
    if (!m_active &&
        (std::holds_alternative<KeyDown>(event) || std::holds_alternative<TextInput>(event)))
        activate();
    WindowId keyboard = is_window(m_focus) ? m_focus : m_top;
    if (const auto* move = std::get_if<MouseMove>(&event))
        handle_mouse(event, move->point);
    else if (const auto* down = std::get_if<ButtonDown>(&event))
        handle_mouse(event, down->point);
    else if (const auto* up = std::get_if<ButtonUp>(&event))
        handle_mouse(event, up->point);
    else if (const auto* key = std::get_if<KeyDown>(&event))
        dispatch(keyboard, *key);
    else if (const auto* text = std::get_if<TextInput>(&event))
        dispatch(keyboard, *text);
    else if (std::holds_alternative<FocusGained>(event))
        activate();
    else if (std::holds_alternative<FocusLost>(event))
        deactivate();
    else if (std::holds_alternative<PointerLeft>(event)) {
        m_hover = kNoWindow;
        update_cursor();
    } else if (std::holds_alternative<Exposed>(event)) {
        for (auto& window : m_windows)
            window.needs_paint = true;
        m_frame_dirty = true;
    } else if (std::holds_alternative<Close>(event)) {
        // Closing ends the loop at once, whatever is still queued; the
        // window goes away now, the objects behind it when their owners end.
        // The form hears it first, then each control, which may let go of
        // what it holds on the window.
        std::vector<WindowId> closing;
        for (const auto& window : m_windows)
            closing.push_back(window.id);
        m_closing = true;
        for (WindowId window : closing)
            dispatch(window, Close{});
        if (m_open)
            m_backend.close();
        m_open = false;
        quit(0);
    } else if (std::holds_alternative<InputEnded>(event)) {
        quit(m_exit_code);
    }
}

void WindowSystem::dispatch_posted() {
    // Only what was queued before this round: a message posted by a handler
    // waits for the next round, after new input. Most rounds have none, and
    // an empty queue still allocates its map.
    if (m_posted.empty())
        return;
    std::deque<std::pair<WindowId, Message>> batch;
    batch.swap(m_posted);
    for (auto& [window, message] : batch) {
        if (m_quit)
            return;
        dispatch(window, message);
    }
}

void WindowSystem::dispatch_paints() {
    for (std::size_t i = 0; i < m_windows.size() && !m_quit; ++i) {
        if (!m_windows[i].needs_paint)
            continue;
        m_windows[i].needs_paint = false;
        dispatch(m_windows[i].id, Paint{});
    }
}

void WindowSystem::dispatch_timers() {
    for (const auto& due : m_timers.take_due(now())) {
        if (m_quit)
            return;
        // An earlier handler in this round may have killed it.
        if (m_timers.contains(due.window, due.id))
            dispatch(due.window, Timer{due.id, due.deadline});
    }
}

bool WindowSystem::has_pending_work() const {
    if (!m_posted.empty())
        return true;
    for (const auto& window : m_windows) {
        if (window.needs_paint)
            return true;
    }
    return false;
}

std::optional<Duration> WindowSystem::wait_timeout() const {
    auto deadline = m_timers.next_deadline();
    if (!deadline)
        return std::nullopt;
    Timestamp current = now();
    return *deadline > current ? *deadline - current : Duration::zero();
}

std::optional<Duration> WindowSystem::idle_time() const {
    if (has_pending_work())
        return Duration::zero();
    return wait_timeout();
}

bool WindowSystem::run_round() {
    while (!m_quit) {
        auto event = m_backend.poll_event();
        if (!event)
            break;
        handle_event(*event);
    }
    if (!m_quit)
        dispatch_posted();
    if (!m_quit)
        dispatch_paints();
    if (!m_quit)
        dispatch_timers();
    if (m_quit)
        return false;
    if (m_frame_dirty || !m_frame_damage.is_empty())
        compose_and_present();
    return true;
}

int WindowSystem::run() {
    VERIFY(m_top != kNoWindow);
    if (!m_open) {
        if (auto shown = show(); shown.is_error()) {
            show_error(shown.error().reason);
            return 1;
        }
    }
    m_quit = false;
    // A drag of the window or its open menu keeps the movie going: the
    // backend runs rounds from inside the system's loop.
    m_backend.set_modal_round([this] { return modal_round(); });
    while (run_round()) {
        if (has_pending_work())
            continue;
        // A round run inside the wait may have ended the loop.
        if (auto event = m_backend.wait_event(wait_timeout()); event && !m_quit)
            handle_event(*event);
    }
    m_backend.set_modal_round({});
    return m_exit_code;
}

std::optional<Duration> WindowSystem::modal_round() {
    // As run() goes round until nothing is pending before it waits.
    do {
        if (m_quit || !run_round())
            return std::nullopt;
    } while (has_pending_work());
    return wait_timeout();
}

} // namespace ui
