#pragma once

// A private virtual X server for the tests of the real window, so they run
// on machines without a display and never touch a user's desktop.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct SDL_Window;

namespace ui::test {

// xprop's listing of the window's frame hints, icon and size hints; nothing
// off X11 or without xprop.
std::optional<std::string> x11_window_properties(SDL_Window* window);
// What the window shows, read back from the X server by ImageMagick's
// import: 3 bytes (R, G, B) a pixel, rows top first; nothing without it.
std::optional<std::string> x11_window_pixels(SDL_Window* window);

// Runs a program to its end and returns what it wrote to standard output;
// nothing when it cannot be started or fails.
std::optional<std::string> capture_output(std::vector<std::string> arguments);

class XvfbServer {
  public:
    // Starts Xvfb on a free display; nothing when Xvfb is missing or fails.
    // `resources` become the root window's resource database (as xrdb would
    // set it), which needs xprop; nothing also when that fails.
    static std::optional<XvfbServer> start(const std::string& resources = {});

    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    XvfbServer(const XvfbServer&) = delete;
    ~XvfbServer();

    // ":N", ready for DISPLAY.
    const std::string& display() const { return m_display; }

  private:
    XvfbServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}

    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace ui::test
