/*
 * Reads the X11 display's resource string, finds a dpi in it and turns that into a window scale. A
 * step that fails on the way leaves the scale at 1, so callers need no error path.
 */
#include "platform/ui/DesktopScale.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ui {

std::optional<double> parse_xft_dpi(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (line.substr(0, kName.size()) != kName)
            continue;
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        double dpi = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        // The first matching line decides: a malformed, zero or negative value ends the search,
        // even if a later line is valid. Text after the number is ignored.
        if (error != std::errc{} || !std::isfinite(dpi) || dpi <= 0)
            return std::nullopt;
        (void)rest;
        return dpi;
    }
    return std::nullopt;
}

double scale_for_dpi(double dpi) {
    // Rounds in quarter steps: 110 dpi is 4.58 quarters, so 5, giving 1.25; 72 dpi gives 0.75,
    // which the clamp raises to 1.
    double quarters = std::round(dpi / 96.0 * 4.0) / 4.0;
    return std::clamp(quarters, 1.0, 4.0);
}

#if defined(SDL_VIDEO_DRIVER_X11)

double x11_desktop_scale(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 1.0;
    // Reached through SDL's loader so the program links against SDL only.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return 1.0;
    using ResourceManagerString = char* (*)(Display*);
    auto resource_string =
        reinterpret_cast<ResourceManagerString>(SDL_LoadFunction(xlib, "XResourceManagerString"));
    double scale = 1.0;
    if (resource_string) {
        if (const char* resources = resource_string(info.info.x11.display)) {
            if (auto dpi = parse_xft_dpi(resources))
                scale = scale_for_dpi(*dpi);
        }
    }
    // Only the computed number outlives the library handle.
    SDL_UnloadObject(xlib);
    return scale;
}

#else

double x11_desktop_scale(SDL_Window*) {
    return 1.0;
}

#endif

} // namespace ui
