#pragma once

// A private X server (support::XvfbServer) for the end-to-end tests, and
// what they ask of it: the windows programs open (names, sizes,
// size hints), their pixels, and the user's close request
// (WM_DELETE_WINDOW, as a window manager sends it). Pointer and keyboard go
// through xdotool, as a user's input would.

#include "platform/ui/Image.h"
#include "testing/XvfbServer.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

struct WindowGeometry {
    int x = 0; // on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SizeHints {
    std::optional<std::pair<int, int>> min;
    std::optional<std::pair<int, int>> max;
};

class XServer {
  public:
    // A new Xvfb on a free display, 1280 x 1024 x 24 (or `screen`), and a
    // connection to it; nothing when Xvfb is missing or does not come up.
    static std::optional<XServer> start(const std::string& screen = "1280x1024x24");
    XServer(XServer&& other) noexcept;
    XServer& operator=(XServer&&) = delete;
    ~XServer();

    // ":N"
    const std::string& display() const { return m_server.display(); }

    // Closes this connection, then kills the server under whatever else
    // runs on it. Nothing else may be asked of it afterwards.
    void kill_server();

    // Sets the root window's resource database, as xrdb does: what a
    // desktop publishes to its programs ("Xft.dpi:\t192\n" for a display
    // scaled by 2). Programs started afterwards read it. False when it
    // cannot be set.
    bool set_resources(const std::string& resources);

    // Mapped windows whose name is exactly `name`.
    std::vector<unsigned long> windows_named(const std::string& name);
    // Waits up to `timeout` for at least one such window.
    std::optional<unsigned long> wait_for_window(const std::string& name,
                                                 std::chrono::milliseconds timeout);
    std::optional<WindowGeometry> geometry(unsigned long window);
    SizeHints size_hints(unsigned long window);
    // The window's pixels as the screen shows them.
    std::optional<ui::Image> capture(unsigned long window);
    // Asks the window to close, as the close box does.
    bool request_close(unsigned long window);

    // xdotool with the display set; true when it succeeded.
    bool xdotool(const std::vector<std::string>& arguments);

  private:
    XServer(support::XvfbServer server, _XDisplay* connection)
        : m_server(std::move(server)), m_connection(connection) {}

    support::XvfbServer m_server;
    _XDisplay* m_connection = nullptr;
};

} // namespace e2e
