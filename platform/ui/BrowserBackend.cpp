#include "platform/ui/BrowserBackend.h"

#include "platform/ui/BrowserEvents.h"
#include "platform/ui/WindowSystem.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>

// The page's half, in BrowserPage.js.
extern "C" {
void davizo_page_open(const char* caption, const uint8_t* icon, int icon_width, int icon_height);
void davizo_page_size(int device_width, int device_height);
double davizo_page_fit(int logical_width, int logical_height);
void davizo_page_show();
void davizo_page_present(const uint8_t* pixels, int frame_width, int frame_height, int at_x,
                         int at_y, int x, int y, int width, int height);
void davizo_page_cursor(int hidden);
void davizo_page_set_clipboard(const char* text);
void davizo_page_canvas_point(double client_x, double client_y, int logical_width,
                              int logical_height, double* x, double* y);
void davizo_page_message(const char* title, const char* text);
void davizo_page_listen(void (*callback)(void*, const char*), void* user);
void davizo_page_focus_keys();
void davizo_page_announce(const char* text);
void davizo_page_text_wanted(int wanted);
}

namespace ui {

namespace {

constexpr const char* kCanvas = "#davizo-canvas";
constexpr const char* kKeys = "#davizo-keys";

BrowserBackend& backend_of(void* user) {
    return *static_cast<BrowserBackend*>(user);
}

Point canvas_point(const BrowserBackend& backend, double client_x, double client_y) {
    Size const size = backend.client_size();
    Point p;
    davizo_page_canvas_point(client_x, client_y, size.width, size.height, &p.x, &p.y);
    return p;
}

Point canvas_point(const BrowserBackend& backend, const EmscriptenMouseEvent& event) {
    return canvas_point(backend, static_cast<double>(event.clientX),
                        static_cast<double>(event.clientY));
}

std::optional<MouseButton> button_of(unsigned short button) {
    switch (button) {
    case 0:
        return MouseButton::Left;
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

bool inside(const BrowserBackend& backend, Point p) {
    Size const size = backend.client_size();
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

EM_BOOL on_mouse_down(int, const EmscriptenMouseEvent* event, void* user) {
    BrowserBackend& backend = backend_of(user);
    auto button = button_of(event->button);
    if (!button)
        return EM_FALSE;
    // The keyboard's field keeps the focus for the canvas: a press on the
    // canvas would give it to the page, so the page's default is stopped.
    davizo_page_focus_keys();
    backend.button_changed(true);
    ButtonDown down{canvas_point(backend, *event), *button};
    down.modifiers = static_cast<uint8_t>((event->shiftKey ? kShift : 0) |
                                          (event->ctrlKey || event->metaKey ? kCtrl : 0));
    backend.push(down);
    return EM_TRUE;
}

EM_BOOL on_mouse_up(int, const EmscriptenMouseEvent* event, void* user) {
    BrowserBackend& backend = backend_of(user);
    auto button = button_of(event->button);
    if (!button || !backend.button_held())
        return EM_FALSE;
    backend.button_changed(false);
    backend.push(ButtonUp{canvas_point(backend, *event), *button});
    return EM_FALSE;
}

EM_BOOL on_mouse_move(int, const EmscriptenMouseEvent* event, void* user) {
    BrowserBackend& backend = backend_of(user);
    Point const point = canvas_point(backend, *event);
    // Outside the canvas only a held button follows the pointer.
    if (inside(backend, point) || backend.button_held())
        backend.push(MouseMove{point});
    return EM_FALSE;
}

EM_BOOL on_mouse_leave(int, const EmscriptenMouseEvent*, void* user) {
    backend_of(user).push(PointerLeft{});
    return EM_FALSE;
}

// A touch on the canvas is the left button at the touch point: down where
// the finger lands, moving with it, up where it leaves. Only the first
// finger counts; the others change nothing. The browser's own handling
// (scrolling, zooming, the mouse events it makes up after a tap, their
// delay) is stopped, as the page's touch-action also asks.
const EmscriptenTouchPoint* changed_touch(const EmscriptenTouchEvent& event, long id, bool any) {
    for (int i = 0; i < event.numTouches && i < 32; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        if (t.isChanged && (any || t.identifier == id))
            return &t;
    }
    return nullptr;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* user) {
    BrowserBackend& backend = backend_of(user);
    std::optional<long> const finger = backend.finger();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        const EmscriptenTouchPoint* t = finger ? nullptr : changed_touch(*event, 0, true);
        if (!t)
            return EM_TRUE;
        backend.set_finger(t->identifier);
        davizo_page_focus_keys();
        Point const at = canvas_point(backend, t->clientX, t->clientY);
        backend.button_changed(true);
        backend.push(MouseMove{at});
        backend.push(ButtonDown{at, MouseButton::Left});
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* t = finger ? changed_touch(*event, *finger, false) : nullptr;
    if (!t)
        return EM_TRUE;
    Point const at = canvas_point(backend, t->clientX, t->clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        backend.push(MouseMove{at});
        return EM_TRUE;
    }
    backend.set_finger(std::nullopt);
    backend.button_changed(false);
    backend.push(MouseMove{at});
    backend.push(ButtonUp{at, MouseButton::Left});
    return EM_TRUE;
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void* user) {
    BrowserKey const key =
        translate_key({event->key, event->code, event->ctrlKey != 0, event->altKey != 0,
                       event->metaKey != 0, event->shiftKey != 0});
    if (key.key)
        backend_of(user).push(KeyDown{*key.key});
    return key.prevent_default ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user) {
    if (type == EMSCRIPTEN_EVENT_FOCUS)
        backend_of(user).push(FocusGained{});
    else
        backend_of(user).push(FocusLost{});
    return EM_FALSE;
}

void on_text(void* user, const char* text) {
    backend_of(user).push(TextInput{text});
}

} // namespace

BrowserBackend::BrowserBackend() = default;

BrowserBackend::~BrowserBackend() {
    close();
}

Timestamp BrowserBackend::now() const {
    // The page's clock in milliseconds, finer than a millisecond.
    return Timestamp(static_cast<int64_t>(emscripten_get_now() * 1000.0));
}

base::Status BrowserBackend::open(const TopLevelDescription& description) {
    if (m_open)
        return {};
    m_description = description;
    m_scale = fitted_scale();
    update(description);
    resize_canvas();
    void* const self = this;
    emscripten_set_mousedown_callback(kCanvas, self, EM_FALSE, on_mouse_down);
    emscripten_set_mouseleave_callback(kCanvas, self, EM_FALSE, on_mouse_leave);
    // Moves and releases anywhere on the page: a held button may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE,
                                      on_mouse_move);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, on_mouse_up);
    emscripten_set_touchstart_callback(kCanvas, self, EM_FALSE, on_touch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_FALSE, on_touch);
    emscripten_set_touchend_callback(kCanvas, self, EM_FALSE, on_touch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_FALSE, on_touch);
    emscripten_set_keydown_callback(kKeys, self, EM_FALSE, on_key_down);
    emscripten_set_focus_callback(kKeys, self, EM_FALSE, on_focus);
    emscripten_set_blur_callback(kKeys, self, EM_FALSE, on_focus);
    davizo_page_listen(on_text, self);
    m_open = true;
    return {};
}

void BrowserBackend::update(const TopLevelDescription& description) {
    m_description = description;
    const Image& icon = description.icon;
    bool const has_icon = !icon.pixels.empty() && !check_image(icon).is_error();
    davizo_page_open(description.caption.c_str(), has_icon ? icon.pixels.data() : nullptr,
                     has_icon ? icon.size.width : 0, has_icon ? icon.size.height : 0);
}

void BrowserBackend::show() {
    davizo_page_show();
}

void BrowserBackend::close() {
    if (!m_open)
        return;
    emscripten_html5_remove_all_event_listeners();
    m_open = false;
}

double BrowserBackend::fitted_scale() const {
    Size const logical = m_description.client_size;
    double const fit = davizo_page_fit(logical.width, logical.height);
    if (fit > 0)
        return fit;
    double const ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

void BrowserBackend::resize_canvas() {
    m_shown = false;
    Size const logical = m_description.client_size;
    davizo_page_size(static_cast<int>(std::lround(logical.width * m_scale)),
                     static_cast<int>(std::lround(logical.height * m_scale)));
}

std::optional<Event> BrowserBackend::poll_event() {
    // A new size of the page (a resized window, a turned phone,
    // fullscreen) or a changed ratio of device pixels (the page zoomed, the
    // window moved to another screen) has the whole frame drawn again at
    // the new size.
    double const scale = fitted_scale();
    if (m_open && scale > 0 && scale != m_scale) {
        m_scale = scale;
        resize_canvas();
        return Exposed{};
    }
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

std::optional<Event> BrowserBackend::wait_event(std::optional<Duration>) {
    return poll_event();
}

void BrowserBackend::push(Event event) {
    // Pointer moves wait for the animation frame, which the browser lines
    // them up with anyway: one picture a frame however often they come.
    bool const at_once = !std::holds_alternative<MouseMove>(event);
    m_events.push_back(std::move(event));
    if (!m_listener)
        return;
    if (at_once)
        m_listener(m_listener_user);
    else
        call_listener_next_frame();
}

void BrowserBackend::call_listener_next_frame() {
    if (m_frame_asked)
        return;
    m_frame_asked = true;
    emscripten_request_animation_frame(
        [](double, void* user) -> EM_BOOL {
            auto& self = *static_cast<BrowserBackend*>(user);
            self.m_frame_asked = false;
            if (self.m_listener)
                self.m_listener(self.m_listener_user);
            return EM_FALSE;
        },
        this);
}

bool BrowserBackend::show(ImageView image, int x, int y, Rect area, Layer layer) {
    // A part only over a picture the canvas still holds: a resize clears it.
    if (!m_open || (layer == Layer::Over && !m_shown))
        return false;
    if (!area.is_empty())
        davizo_page_present(image.pixels, image.size.width, image.size.height, x, y, area.x - x,
                            area.y - y, area.width, area.height);
    m_shown = true;
    return true;
}

void BrowserBackend::set_cursor(CursorVisibility visibility) {
    davizo_page_cursor(visibility == CursorVisibility::Hidden ? 1 : 0);
}

void BrowserBackend::PageClipboard::set_text(Selection selection, std::string_view text) {
    m_texts.set_text(selection, text);
    // A page has no primary selection; the clipboard proper goes to the page.
    if (selection == Selection::Clipboard) {
        std::string const copy(text);
        davizo_page_set_clipboard(copy.c_str());
    }
}

void BrowserBackend::announce(std::string_view text) {
    std::string const said(text);
    davizo_page_announce(said.c_str());
}

void BrowserBackend::set_text_wanted(bool wanted) {
    davizo_page_text_wanted(wanted ? 1 : 0);
}

void BrowserBackend::show_message_box(std::string_view title, std::string_view text) {
    std::string const title_text(title), body(text);
    davizo_page_message(title_text.c_str(), body.c_str());
}

namespace {

struct BrowserLoop {
    WindowSystem* windows = nullptr;
    bool in_round = false;
    bool ended = false;
    long timeout = 0; // the browser's timeout for the next round, or 0
};

void run_round(void* user);

// The next round when the window system's next timer is due; none when
// only input can give it work, which wakes it by itself.
void schedule(BrowserLoop& loop) {
    if (loop.timeout != 0) {
        emscripten_clear_timeout(loop.timeout);
        loop.timeout = 0;
    }
    auto const idle = loop.windows->idle_time();
    if (!idle)
        return;
    // Whole milliseconds, rounded up: a round woken early would find the
    // timer not yet due and only sleep again.
    double const ms = std::ceil(std::chrono::duration<double, std::milli>(*idle).count());
    loop.timeout = emscripten_set_timeout(
        [](void* user) {
            static_cast<BrowserLoop*>(user)->timeout = 0;
            run_round(user);
        },
        ms, &loop);
}

void run_round(void* user) {
    auto& loop = *static_cast<BrowserLoop*>(user);
    // Page calls made inside a round (focusing the keyboard's field) may
    // fire events at once; they wait in the queue for this round or the next.
    if (loop.in_round || loop.ended)
        return;
    loop.in_round = true;
    if (!loop.windows->run_round()) {
        loop.ended = true;
        if (loop.timeout != 0)
            emscripten_clear_timeout(loop.timeout);
        loop.in_round = false;
        return;
    }
    loop.in_round = false;
    schedule(loop);
}

} // namespace

void run_in_browser(WindowSystem& windows, BrowserBackend& backend) {
    // The one loop of the page, for as long as the page lives.
    static BrowserLoop loop;
    loop.windows = &windows;
    backend.set_input_listener(run_round, &loop);
    run_round(&loop);
}

} // namespace ui
