/*
 * Reads an SDL window's properties and pixels by running xprop and import on it. Both queries
 * first turn the window into its X id, then pass a command line to capture_output and return its
 * text. A window that is not on X11 and a command that fails both give nullopt.
 */
#include "X11Window.h"

#include "testing/Process.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <utility>
#include <vector>

namespace ui::test {

namespace {

// What a program wrote to standard output; nothing when it cannot be
// started or fails.
std::optional<std::string> capture_output(const std::vector<std::string>& arguments) {
    support::RunResult result = support::run(arguments);
    if (result.status != 0)
        return std::nullopt;
    return std::move(result.output);
}

std::optional<std::string> x11_window_id(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return std::to_string(info.info.x11.window);
}

} // namespace

std::optional<std::string> x11_window_properties(SDL_Window* window) {
    auto id = x11_window_id(window);
    if (!id)
        return std::nullopt;
    return capture_output(
        {"xprop", "-id", *id, "_MOTIF_WM_HINTS", "_NET_WM_ICON", "WM_NORMAL_HINTS"});
}

std::optional<std::string> x11_window_pixels(SDL_Window* window) {
    auto id = x11_window_id(window);
    if (!id)
        return std::nullopt;
    return capture_output({"import", "-silent", "-window", *id, "-depth", "8", "rgb:-"});
}

} // namespace ui::test
