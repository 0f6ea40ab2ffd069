#pragma once

// A window host that records what the library asks of it, for checking
// start-up and shut-down without a window system; the control in it is
// the shared stand-in player.

#include "platform/vcl/WindowHost.h"
#include "testing/FakePlayer.h"

#include <functional>
#include <string>
#include <vector>

namespace vcltest {

using namespace com;
using namespace support;

constexpr HWND kFormWindow{10};

class FakeHost final : public vcl::WindowHost {
  public:
    int pixels_per_inch() const override { return ppi; }
    // Ignores the font, so a test sets the scale of the form through line_height alone.
    int text_height(const vcl::TFont&) const override { return line_height; }
    // Keeps a copy of the description for later checks. The handle is the same for each window, so
    // the fake suits programs with one form.
    base::Result<HWND> create_form_window(const vcl::FormWindow& window) override {
        created.push_back(window);
        log.push_back("create form window");
        return kFormWindow;
    }
    base::Status show_window(HWND window) override {
        log.push_back("show " + std::to_string(static_cast<uint32_t>(window)));
        return {};
    }
    void destroy_window(HWND window) override {
        log.push_back("destroy " + std::to_string(static_cast<uint32_t>(window)));
    }
    // Not logged, so moves of a window do not show up in the expected order of calls.
    void set_window_bounds(HWND, vcl::Bounds) override {}
    void set_focus(HWND window) override {
        log.push_back("focus " + std::to_string(static_cast<uint32_t>(window)));
    }
    // Takes the place of the user's session: the callback runs once, then the loop ends with exit
    // code 0. The log entry comes first, so what the callback logs follows it.
    int run_message_loop() override {
        log.push_back("message loop");
        if (during_loop)
            during_loop();
        return 0;
    }
    // Kept apart from the log and copied, since the view may not outlast the call.
    void show_error(std::string_view text) override { errors.emplace_back(text); }

    int ppi = 96;
    // The line height stored in the tests' form description, so by default nothing is scaled.
    int line_height = 13;
    std::vector<vcl::FormWindow> created;
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::function<void()> during_loop;
};

} // namespace vcltest
