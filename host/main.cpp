// davizo: the plate-shooting game in its window. The command line asks for
// help, the version or a larger window (see host/CommandLine.h).

#include "host/CommandLine.h"
#include "host/Program.h"
#include "host/Resources.h"
#include "host/ScaledBackend.h"

// The one place the program chooses its window system.
#if defined(_WIN32)
#include "platform/ui/Win32Backend.h"
using NativeBackend = ui::Win32Backend;
#else
#include "platform/ui/SdlBackend.h"
using NativeBackend = ui::SdlBackend;
#endif

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> const arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto options = host::parse_command_line(arguments);
    if (options.is_error()) {
        std::fprintf(stderr, "davizo: %s\n", options.error().reason.c_str());
        return host::kUsageExitStatus;
    }
    if (options->request != host::Request::Play) {
        std::string const text =
            options->request == host::Request::Help ? host::help_text() : host::version_text();
        std::fputs(text.c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "davizo: cannot write to standard output\n");
            return 1;
        }
        return 0;
    }
    NativeBackend native;
    host::ScaledBackend backend(native, options->window_scale, options->fullscreen);
    return host::run_program(backend, host::find_resource);
}
