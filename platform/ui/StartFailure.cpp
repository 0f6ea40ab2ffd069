/*
 * Turns a failed window start into one sentence for the user: the display names read from the
 * environment select the wording when no display opens, and a refusal by a reachable display is
 * worded separately.
 */
#include "platform/ui/StartFailure.h"

#include <cstdlib>

namespace ui {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // A null from getenv must not reach std::string; a variable set to nothing also counts as
    // unset.
    return value ? value : "";
}

} // namespace

DisplayNames display_names_from_environment() {
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

std::string no_display_reason(const DisplayNames& names) {
    std::string const lead = "no display to open the window on ";
    if (names.x11.empty() && names.wayland.empty())
        return lead + "(DISPLAY is not set)";
    // DISPLAY wins when both are set: ":0" with "wayland-0" reports only ":0".
    if (!names.x11.empty())
        return lead + "(cannot reach the display \"" + names.x11 +
               "\" that DISPLAY names: is its X server running, and may this user use it?)";
    return lead + "(cannot reach the Wayland display \"" + names.wayland +
           "\" that WAYLAND_DISPLAY names)";
}

std::string refused_window_reason(std::string_view detail) {
    std::string reason = "the window system refused the window";
    // Without a detail the sentence ends before the colon.
    if (!detail.empty())
        reason.append(": ").append(detail);
    return reason;
}

} // namespace ui
