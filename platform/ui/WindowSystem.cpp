#include "platform/ui/WindowSystem.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Logical to device pixels: both edges round to the nearest device pixel so
// neighbouring rectangles still meet exactly at any scale.
Rect to_device(Rect r, double scale) {
    // The size comes from the rounded edges, not from rounding the width. At scale 1.5, x 1 with
    // width 1 becomes 2 to 3, and its neighbour at x 2 with width 1 becomes 3 to 5: they meet at
    // 3, with widths 1 and 2.
    auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    int left = at(r.x);
    int top = at(r.y);
    return Rect{left, top, at(r.right()) - left, at(r.bottom()) - top};
}

} // namespace

WindowSystem::WindowSystem(Backend& backend) : m_backend(backend) {}

WindowSystem::~WindowSystem() {
    if (m_open)
        m_backend.close();
}

// The pointer leads into m_windows, so it holds only until a window is created or destroyed. An
// unknown id, kNoWindow among them, gives null.
WindowSystem::Window* WindowSystem::find(WindowId window) {
    auto it = std::find_if(m_windows.begin(), m_windows.end(),
                           [&](const Window& w) { return w.id == window; });
    return it == m_windows.end() ? nullptr : &*it;
}

const WindowSystem::Window* WindowSystem::find(WindowId window) const {
    return const_cast<WindowSystem*>(this)->find(window);
}

WindowId WindowSystem::new_id() {
    // Ids are counted up and not handed out again after a window is destroyed, so an old id does
    // not come to mean a newer window.
    return WindowId{++m_last_id};
}

bool WindowSystem::is_window(WindowId window) const {
    return window != kNoWindow && find(window) != nullptr;
}

Rect WindowSystem::client_rect() const {
    return Rect{0, 0, m_description.client_size.width, m_description.client_size.height};
}

base::Result<WindowId> WindowSystem::create_window(TopLevelDescription description,
                                                   WindowProcedure procedure) {
    if (m_top != kNoWindow)
        return base::Error{"a top-level window already exists", 0};
    if (description.client_size.width <= 0 || description.client_size.height <= 0)
        return base::Error{"the client area must not be empty", 0};
    // An icon without pixels means no icon and is not checked.
    if (!description.icon.pixels.empty())
        TRY(check_image(description.icon));
    m_description = std::move(description);
    m_top = new_id();
    m_windows.push_back(Window{m_top,
                               kNoWindow,
                               client_rect(),
                               std::make_shared<WindowProcedure>(std::move(procedure)),
                               CursorVisibility::Shown,
                               {},
                               false,
                               {}});
    return m_top;
}

base::Result<WindowId> WindowSystem::create_child(WindowId parent, Rect bounds,
                                                  WindowProcedure procedure) {
    if (parent == kNoWindow || parent != m_top)
        return base::Error{"a child window needs the top-level window as its parent", 0};
    if (bounds.width < 0 || bounds.height < 0)
        return base::Error{"a window cannot have a negative size", 0};
    WindowId id = new_id();
    // A child starts out needing paint, so it can be created after show(). The top-level window
    // starts without the flag, which show() sets for all windows.
    m_windows.push_back(Window{id,
                               parent,
                               bounds,
                               std::make_shared<WindowProcedure>(std::move(procedure)),
                               CursorVisibility::Shown,
                               {},
                               true,
                               {}});
    m_frame_dirty = true;
    return id;
}

base::Status WindowSystem::show() {
    VERIFY(m_top != kNoWindow);
    if (m_open)
        return {};
    // On failure m_open stays false and the windows are untouched, so show() can be called again.
    TRY(m_backend.open(m_description));
    m_open = true;
    m_backend.show();
    for (auto& window : m_windows)
        window.needs_paint = true;
    m_frame_dirty = true;
    // The record starts at Shown for the newly opened window; update_cursor then calls the backend
    // only if the window under the pointer wants something else.
    m_system_cursor = CursorVisibility::Shown;
    update_cursor();
    return {};
}

void WindowSystem::destroy(WindowId window) {
    if (!is_window(window))
        return;
    if (window == m_top) {
        // The top-level window is first in the list, so taking children from the back leaves it
        // for last. Each child goes through the branch below, which removes its timers and posted
        // messages.
        while (m_windows.size() > 1)
            destroy(m_windows.back().id);
        m_timers.kill_all(m_top);
        m_windows.clear();
        m_posted.clear();
        m_top = kNoWindow;
        m_focus = m_capture = m_hover = kNoWindow;
        if (m_open)
            m_backend.close();
        m_open = false;
        m_quit = true;
        return;
    }
    m_timers.kill_all(window);
    // Messages still queued for the window go with it, so none is left for an id that no longer
    // exists.
    std::erase_if(m_posted, [&](const auto& posted) { return posted.first == window; });
    std::erase_if(m_windows, [&](const Window& w) { return w.id == window; });
    if (m_focus == window)
        m_focus = kNoWindow;
    if (m_capture == window) {
        // The button count belongs to the capture; left as it was, it would carry over into the
        // next one.
        m_capture = kNoWindow;
        m_buttons_down = 0;
    }
    if (m_hover == window)
        m_hover = m_top;
    update_cursor();
    m_frame_dirty = true;
}

void WindowSystem::set_caption(std::string caption) {
    m_description.caption = std::move(caption);
    if (m_open)
        m_backend.update(m_description);
}

void WindowSystem::set_bounds(WindowId child, Rect bounds) {
    Window* window = find(child);
    // The top-level window is refused here because its size comes from m_description.
    if (!window || child == m_top || bounds.width < 0 || bounds.height < 0)
        return;
    window->bounds = bounds;
    // A new size may need a new picture, and the frame must be composed anew even for a mere move,
    // since the place the child left has to be filled.
    window->needs_paint = true;
    m_frame_dirty = true;
}

Rect WindowSystem::bounds(WindowId window) const {
    const Window* w = find(window);
    return w ? w->bounds : Rect{};
}

Rect WindowSystem::visible_bounds(WindowId window) const {
    const Window* w = find(window);
    if (!w)
        return Rect{};
    return intersect(w->bounds, client_rect());
}

double WindowSystem::device_scale() const {
    // Before the window is open there is no display to ask, so sizes are computed at scale 1.
    return m_open ? m_backend.device_scale() : 1.0;
}

Size WindowSystem::device_size(WindowId window) const {
    return to_device(bounds(window), device_scale()).size();
}

void WindowSystem::set_timer(WindowId window, TimerId id, Duration period) {
    if (is_window(window))
        m_timers.set(window, id, period, now());
}

bool WindowSystem::kill_timer(WindowId window, TimerId id) {
    return m_timers.kill(window, id);
}

void WindowSystem::invalidate(WindowId window) {
    if (Window* w = find(window))
        w->needs_paint = true;
}

base::Status WindowSystem::present(WindowId window, Image image) {
    TRY(check_image(image));
    Window* w = find(window);
    if (!w)
        return base::Error{"presenting to a window that does not exist", 0};
    w->surface = std::move(image);
    // Borrowed pixels take precedence in contents(), so they must be let go for the new surface to
    // show.
    w->borrowed = {};
    m_frame_dirty = true;
    return {};
}

base::Status WindowSystem::present_part(WindowId window, const Image& image, Rect changed) {
    TRY(check_image(image));
    Window* w = find(window);
    if (!w)
        return base::Error{"presenting to a window that does not exist", 0};
    // The image is the caller's to change at once: the window keeps a copy.
    if (w->borrowed.pixels || w->surface.size != image.size)
        return present(window, image);
    // The window's own surface has the same size here, so the part lands at the same place in it
    // and the rest stays valid.
    blit(w->surface, image, 0, 0, changed);
    mark_changed(*w, changed);
    return {};
}

base::Status WindowSystem::present_part(WindowId window, ImageView image, Rect changed) {
    Window* w = find(window);
    if (!w)
        return base::Error{"presenting to a window that does not exist", 0};
    if (auto checked = check_image(image); checked.is_error()) {
        // The pixels presented before may be gone with the new ones: the
        // window shows nothing rather than reading them.
        w->borrowed = {};
        w->surface = {};
        m_frame_dirty = true;
        return checked;
    }
    // Size and presence are read before the old contents are replaced; afterwards there would be
    // nothing to compare with. Only the size is used, so the old borrowed pixels are not read.
    Size const before = w->contents().size;
    bool const had_contents = w->has_contents();
    w->surface = {};
    bool const empty = Rect{0, 0, image.size.width, image.size.height}.is_empty();
    w->borrowed = empty ? ImageView{} : image;
    if (!had_contents || before != image.size) {
        // New contents (the first picture, or a new size): all of it.
        m_frame_dirty = true;
        return {};
    }
    mark_changed(*w, changed);
    return {};
}

void WindowSystem::mark_changed(const Window& w, Rect changed) {
    Size const size = w.contents().size;
    // A part reaching outside the picture is cut to it: with a picture 100 wide, x 90 with width
    // 20 becomes 90 to 100.
    Rect const part = intersect(changed, Rect{0, 0, size.width, size.height});
    if (part.is_empty())
        return;
    if (w.id == m_top) {
        m_frame_damage = unite(m_frame_damage, part);
        return;
    }
    // In the frame: where the window is, within the client area.
    double const scale = device_scale();
    // The offset is in device pixels. At scale 1.5 a child at x 100 starts at 150 in the frame, so
    // a change at its own x 10 is damage at 160, then cut to the child and the client area.
    Rect const area = to_device(w.bounds, scale);
    Rect const shown = intersect(Rect{area.x + part.x, area.y + part.y, part.width, part.height},
                                 intersect(area, to_device(client_rect(), scale)));
    m_frame_damage = unite(m_frame_damage, shown);
}

void WindowSystem::set_cursor_visibility(WindowId window, CursorVisibility visibility) {
    if (Window* w = find(window)) {
        w->cursor = visibility;
        update_cursor();
    }
}

void WindowSystem::update_cursor() {
    // A window holding the capture decides the pointer even when the mouse is over another one.
    // With neither, the pointer shows.
    WindowId over = m_capture != kNoWindow ? m_capture : m_hover;
    const Window* w = find(over);
    CursorVisibility wanted = w ? w->cursor : CursorVisibility::Shown;
    if (wanted != m_system_cursor && m_open) {
        m_system_cursor = wanted;
        m_backend.set_cursor(wanted);
    }
}

void WindowSystem::compose_and_present() {
    bool const whole = m_frame_dirty;
    Rect const damage = m_frame_damage;
    m_frame_dirty = false;
    m_frame_damage = Rect{};
    if (!m_open)
        return;
    double scale = device_scale();
    Rect client = to_device(client_rect(), scale);
    // Only a part when only some contents changed and the frame is the
    // one composed last time; otherwise all of it.
    bool const partly = !whole && m_frame.size == client.size();
    if (!whole && present_direct(intersect(damage, client), scale)) {
        // The window now shows what the frame lacks. Once changes go
        // straight to the window they mostly keep doing so (one child, the
        // player, under no other): the frame is let go, a copy of the whole
        // client area, and composed whole when it is next needed.
        m_frame = Image{};
        return;
    }
    Rect const redo = partly ? intersect(damage, client) : client;
    if (partly && redo.is_empty())
        return;
    // A part that lies wholly within a child window (the player's picture
    // changed) is that window's pixels alone: the background and the top
    // window under it would only be painted over.
    auto covers = [&](const Window& window) {
        Rect const area = to_device(window.bounds, scale);
        return window.id != m_top && window.has_contents() && intersect(area, redo) == redo;
    };
    auto const covering =
        partly ? std::find_if(m_windows.begin(), m_windows.end(), covers) : m_windows.end();
    if (!partly)
        m_frame = Image::filled(client.size(), m_description.background);
    else if (covering == m_windows.end())
        fill(m_frame, redo, m_description.background);
    if (const Window* top = find(m_top); top && top->has_contents() && covering == m_windows.end())
        blit(m_frame, top->contents(), 0, 0, redo);
    for (auto window = covering == m_windows.end() ? m_windows.begin() : covering;
         window != m_windows.end(); ++window) {
        if (window->id == m_top || !window->has_contents())
            continue;
        Rect area = to_device(window->bounds, scale);
        blit(m_frame, window->contents(), area.x, area.y, intersect(area, redo));
    }
    if (partly)
        m_backend.present_part(m_frame, redo);
    else
        m_backend.present(m_frame);
}

// Looks for the topmost child touching the part and offers its pixels to the backend. False leaves
// the work to compose_and_present, which then composes the part into m_frame.
bool WindowSystem::present_direct(Rect redo, double scale) {
    if (redo.is_empty())
        return false;
    // The topmost child showing anything there must show all of it, and
    // be the only window to: the frame under it would only be painted over.
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window) {
        // Such a window puts nothing over the part here; the top-level window lies beneath the
        // children and is left to the composed path.
        if (window->id == m_top || !window->has_contents())
            continue;
        Rect const area = to_device(window->bounds, scale);
        if (intersect(area, redo).is_empty())
            continue;
        ImageView const contents = window->contents();
        // The picture can be smaller than the bounds, so both limits count: with bounds 100 wide
        // and a picture 80 wide, a part reaching x 90 is not fully shown and has to be composed.
        Rect const shown =
            intersect(area, Rect{area.x, area.y, contents.size.width, contents.size.height});
        if (intersect(shown, redo) != redo)
            return false;
        // The search ends here whatever the backend answers, since a child further down would be
        // hidden by this one.
        return m_backend.present_direct(contents, area.x, area.y, redo);
    }
    return false;
}

void WindowSystem::show_error(std::string_view text) {
    // Once the user has closed the window, a box would only hold up the
    // end (or outlive the window it belongs to): the reason goes to
    // standard error and the program ends as asked.
    if (m_closing) {
        write_message_to_stderr(kErrorBoxTitle, text);
        return;
    }
    m_backend.show_message_box(kErrorBoxTitle, text);
}

} // namespace ui
