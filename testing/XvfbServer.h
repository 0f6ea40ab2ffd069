#pragma once

// A private virtual X server (Xvfb) on a display of its own, so that the
// tests of the real window and of the installed game run on machines
// without a display and never touch a user's desktop.

#include <optional>
#include <string>
#include <sys/types.h>

namespace support {

class XvfbServer {
  public:
    // Starts Xvfb on a free display, 1280 x 1024 x 24; nothing when Xvfb is
    // missing or does not come up. `resources` become the root window's
    // resource database (as xrdb would set it: what a desktop publishes to
    // its programs, "Xft.dpi:\t192\n" for a display scaled by 2), which
    // needs xprop; nothing also when that fails.
    static std::optional<XvfbServer> start(const std::string& resources = {},
                                           const std::string& screen = "1280x1024x24");

    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    XvfbServer(const XvfbServer&) = delete;
    ~XvfbServer();

    // Kills the server at once, as a crash would end it: programs on it
    // lose their connection.
    void kill_abruptly();

    // ":N", ready for DISPLAY.
    const std::string& display() const { return m_display; }

    // Replaces the root window's resource database (see start); programs
    // started afterwards read it. False when xprop fails.
    bool set_resources(const std::string& resources) const;

  private:
    XvfbServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}

    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace support
