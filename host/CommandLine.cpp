/*
 * Turns the program's arguments into an Options value, or into an error carrying the index of the
 * argument at fault, and supplies the help and version texts. The parser walks the arguments once,
 * left to right, and stops at the first one it cannot accept. It prints nothing itself; acting on
 * the returned request is left to the caller.
 */
#include "host/CommandLine.h"

#include <charconv>

#ifndef DAVIZO_VERSION
#error "DAVIZO_VERSION is defined by the build"
#endif

namespace host {

namespace {

constexpr std::string_view kScale = "--scale";

// Accepts only a decimal number that fills the whole text. from_chars skips no spaces, takes no
// plus sign and stops at the first foreign character, so "2x" yields 2 but leaves end short of the
// text's end and is refused. A number too large for int sets error.
base::Result<int> parse_scale(std::string_view text, std::size_t index) {
    int scale = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || scale < 1 ||
        scale > kMaxWindowScale)
        return base::Error::at(index, "invalid scale '" + std::string(text) +
                                          "': a whole number from 1 to " +
                                          std::to_string(kMaxWindowScale) + " is expected");
    return scale;
}

std::string see_help() {
    return " (see 'davizo --help')";
}

} // namespace

// Parsing goes on after --help or --version, so a bad argument behind them still gives an error.
// When --scale is repeated, the last value stands.
base::Result<Options> parse_command_line(std::span<const std::string_view> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view const argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // The first of --help and --version wins, as with most GNU programs.
            if (options.request == Request::Play)
                options.request = Request::Help;
        } else if (argument == "--version") {
            if (options.request == Request::Play)
                options.request = Request::Version;
        } else if (argument == "--fullscreen") {
            options.fullscreen = true;
        } else if (argument == kScale) {
            if (i + 1 == arguments.size())
                return base::Error::at(i, "option '--scale' needs a value" + see_help());
            // Consumes the value, so the loop does not read it as an argument of its own and an
            // error in it points at the value.
            ++i;
            options.window_scale = TRY(parse_scale(arguments[i], i));
        } else if (argument.substr(0, kScale.size() + 1) == "--scale=") {
            // kScale.size() + 1 is 8, the length of "--scale=", so "--scale=3" passes on "3", and
            // "--scale=" an empty text, which is refused.
            options.window_scale = TRY(parse_scale(argument.substr(kScale.size() + 1), i));
        } else if (!argument.empty() && argument.front() == '-') {
            return base::Error::at(i,
                                   "unknown option '" + std::string(argument) + "'" + see_help());
        } else {
            // An empty argument also ends here, as the branch above tests for it before calling
            // front().
            return base::Error::at(i, "unexpected argument '" + std::string(argument) + "'" +
                                          see_help());
        }
    }
    return options;
}

std::string help_text() {
    std::string const max_scale = std::to_string(kMaxWindowScale);
    return "Usage: davizo [OPTION]...\n"
           "Play davizo, the plate-shooting game.\n"
           "\n"
           "Ways to play:\n"
           "  davizo              in its window, 398 x 398 at the desktop's scale\n"
           "  davizo --scale N    in a window N times as large (N from 1 to " +
           max_scale +
           ")\n"
           "  davizo --fullscreen on the whole screen, drawn at its size (F11 in the\n"
           "                      window: there and back)\n"
           "\n"
           "Options:\n"
           "  --scale N     make the window N times its size (N from 1 to " +
           max_scale +
           "), drawn at\n"
           "                that size; for screens whose desktop does not scale windows\n"
           "  --fullscreen  show the game on the whole screen, letterboxed\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "The window follows the desktop's scale by itself (on X11 the Xft.dpi\n"
           "resource: 192 dpi makes it twice as large); --scale multiplies that.\n"
           "Click the orange arrow, type how many plates to throw, click the blue\n"
           "arrow and shoot them with the crosshair. Close the window to quit.\n";
}

std::string version_text() {
    // DAVIZO_VERSION must be a string literal, since it is joined to its neighbours by literal
    // concatenation.
    return "davizo " DAVIZO_VERSION "\n"
           "Copyright (C) 2026 the davizo maintainers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace host
