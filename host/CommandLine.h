#pragma once

// The program's command line: what a user may ask of `davizo` before the
// window opens. Options follow the GNU conventions (long options, "--opt=value"
// or "--opt value", "--help" and "--version" to standard output with exit
// status 0); anything else is refused with one line for standard error and
// exit status 2, before any window exists.

#include "base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

// The window's own scale (--scale N) runs from 1 to this.
inline constexpr int kMaxWindowScale = 8;
// The exit status for a command line the program does not understand.
inline constexpr int kUsageExitStatus = 2;

enum class Request : uint8_t { Play, Help, Version };

struct Options {
    Request request = Request::Play;
    // How many times larger than its description the window is made, on top
    // of the desktop's own scale.
    int window_scale = 1;
    // The window on the whole screen from the start (--fullscreen).
    bool fullscreen = false;

    friend bool operator==(const Options&, const Options&) = default;
};

// `arguments` without the program's name. An error's reason is the line to
// print after "davizo: "; its offset is the index of the argument at fault.
base::Result<Options> parse_command_line(std::span<const std::string_view> arguments);

// What --help and --version print, each ending in a newline.
std::string help_text();
std::string version_text();

} // namespace host
