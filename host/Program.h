#pragma once

// The program from start to end: COM for the thread, the application, the
// main window Form1 from its stored description, the message loop, and
// the way back down. The window system's backend and the resources are
// passed in, so the same program runs in the real window and headless.

#include "platform/ui/Backend.h"
#include "platform/vcl/Application.h"

#include <cstdint>

namespace host {

// Whether the player is installed on this machine: its class registered
// for CoCreateInstance while the program runs.
enum class PlayerInstall : uint8_t { Installed, Missing };

// The exit code: 0 after the window was closed, 1 after an error before
// the message loop (shown in the "Application Error" box).
int run_program(ui::Backend& backend, const vcl::ResourceFinder& resources,
                PlayerInstall install = PlayerInstall::Installed);

} // namespace host
