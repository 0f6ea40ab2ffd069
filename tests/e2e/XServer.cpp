/*
 * Drives a private X display through one Xlib connection and, for pointer and keyboard, through
 * separate xdotool processes. The server starts first and the connection opens to it. Searching
 * the window tree by name yields window ids, which the other calls then measure, capture or ask to
 * close. An id can go stale between two calls, so most queries answer with an empty result instead
 * of ending the test.
 */
#include "XServer.h"

#include "testing/Process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>
#include <utility>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Windows come and go while the tests look at them; a request about one
// that has just gone is not an error worth ending the test for.
int ignore_x_errors(Display*, XErrorEvent*) {
    // Xlib ignores the value. Returning at all is what counts, since the default handler exits the
    // process; the failed call then reports through its own zero or null result.
    return 0;
}

std::optional<std::string> window_name(Display* display, Window window) {
    Atom const net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom const utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        // Copied and freed before the type is looked at: a property of another type comes back
        // with no items but still with a buffer, and then the older WM_NAME is tried.
        std::string name(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (type == utf8)
            return name;
    }
    char* fetched = nullptr;
    if (XFetchName(display, window, &fetched) != 0 && fetched != nullptr) {
        std::string name = fetched;
        XFree(fetched);
        return name;
    }
    return std::nullopt;
}

// Depth first, a parent ahead of its children. IsViewable also requires every ancestor to be
// mapped, and a window without a name never matches, even an empty `name`.
void collect(Display* display, Window window, const std::string& name,
             std::vector<unsigned long>& found) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable && window_name(display, window) == name)
        found.push_back(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        collect(display, children[i], name, found);
    if (children != nullptr)
        XFree(children);
}

// Scales one colour field of a pixel to 0..255. With mask 0xF800 the shift is 11 and the maximum
// 31, so a field of 16 gives 16 * 255 / 31 = 131. A zero mask must leave early, as the loop would
// find no set bit.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long const max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

std::optional<XServer> XServer::start(const std::string& screen) {
    auto server = support::XvfbServer::start({}, screen);
    if (!server)
        return std::nullopt;
    // The handler is process-wide, not tied to this connection.
    XSetErrorHandler(ignore_x_errors);
    Display* connection = XOpenDisplay(server->display().c_str());
    if (connection == nullptr)
        return std::nullopt;
    return XServer(std::move(*server), connection);
}

// The source is left with a null connection, so its destructor does not close the one now owned
// here.
XServer::XServer(XServer&& other) noexcept
    : m_server(std::move(other.m_server)),
      m_connection(std::exchange(other.m_connection, nullptr)) {}

XServer::~XServer() {
    if (m_connection != nullptr)
        XCloseDisplay(m_connection);
}

void XServer::kill_server() {
    // Closed while the server still lives, because Xlib ends the process when a connection breaks
    // under it. The null keeps the destructor from closing it again.
    if (m_connection != nullptr)
        XCloseDisplay(std::exchange(m_connection, nullptr));
    m_server.kill_abruptly();
}

bool XServer::set_resources(const std::string& resources) {
    return m_server.set_resources(resources);
}

std::vector<unsigned long> XServer::windows_named(const std::string& name) {
    std::vector<unsigned long> found;
    XSync(m_connection, False);
    collect(m_connection, DefaultRootWindow(m_connection), name, found);
    return found;
}

std::optional<unsigned long> XServer::wait_for_window(const std::string& name,
                                                      std::chrono::milliseconds timeout) {
    // Looks at least once, even with a zero timeout.
    auto const deadline = support::Clock::now() + timeout;
    do {
        auto found = windows_named(name);
        if (!found.empty())
            return found.front();
        std::this_thread::sleep_for(50ms);
    } while (support::Clock::now() < deadline);
    return std::nullopt;
}

std::optional<WindowGeometry> XServer::geometry(unsigned long window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_connection, window, &attributes) == 0)
        return std::nullopt;
    WindowGeometry g;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's corner is translated to root coordinates.
    XTranslateCoordinates(m_connection, window, DefaultRootWindow(m_connection), 0, 0, &g.x, &g.y,
                          &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

SizeHints XServer::size_hints(unsigned long window) {
    SizeHints result;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(m_connection, window, &hints, &supplied) == 0)
        return result;
    if (hints.flags & PMinSize)
        result.min = std::pair{hints.min_width, hints.min_height};
    if (hints.flags & PMaxSize)
        result.max = std::pair{hints.max_width, hints.max_height};
    return result;
}

std::optional<ui::Image> XServer::capture(unsigned long window) {
    auto const g = geometry(window);
    if (!g || g->width <= 0 || g->height <= 0)
        return std::nullopt;
    // Fails with null unless the window is viewable and lies wholly on the screen. Windows
    // overlapping it appear in the pixels.
    XImage* image = XGetImage(m_connection, window, 0, 0, static_cast<unsigned>(g->width),
                              static_cast<unsigned>(g->height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    ui::Image result = ui::Image::filled({g->width, g->height}, ui::Rgba{});
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            unsigned long const pixel = XGetPixel(image, x, y);
            result.set(x, y,
                       ui::Rgba{static_cast<uint8_t>(channel(pixel, image->red_mask)),
                                static_cast<uint8_t>(channel(pixel, image->green_mask)),
                                static_cast<uint8_t>(channel(pixel, image->blue_mask)), 0xFF});
        }
    XDestroyImage(image);
    return result;
}

bool XServer::request_close(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(m_connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status const sent = XSendEvent(m_connection, window, False, NoEventMask, &event);
    // Without the flush the event could stay in Xlib's buffer while the caller waits for the
    // program to exit. The status only says that the event could be encoded, not that the window
    // obeyed.
    XFlush(m_connection);
    return sent != 0;
}

bool XServer::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return support::run(command, {{"DISPLAY", display()}}).status == 0;
}

} // namespace e2e
