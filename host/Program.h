#pragma once

// The program from start to end: COM for the thread, the application, the
// main window Form1 from its stored description, the message loop, and
// the way back down. The window system's backend and the resources are
// passed in, so the same program runs in the real window, headless and in
// a web page.

#include "host/WindowHostAdapter.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/HResult.h"
#include "platform/ui/Backend.h"
#include "platform/ui/WindowSystem.h"
#include "platform/vcl/Application.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace host {

// Whether the player is installed on this machine: its class registered
// for CoCreateInstance while the program runs.
enum class PlayerInstall : uint8_t { Installed, Missing };

// The program's parts, alive from start() to its end. Where the loop cannot
// block (the browser) the program is started and the window system's loop
// handed to the page; elsewhere run_program() runs it to the end.
class Program {
  public:
    // `backend` must outlive the program.
    Program(ui::Backend& backend, vcl::ResourceFinder resources,
            PlayerInstall install = PlayerInstall::Installed);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates Form1 from its description and shows it. False after an
    // error, shown in the "Application Error" box.
    bool start();
    // The message loop until the window is closed; the exit code.
    int run();

    ui::WindowSystem& windows() { return m_windows; }

  private:
    ui::WindowSystem m_windows;
    WindowHostAdapter m_window_host;
    // The player is a component of the machine, not of the program; its
    // registration stands in for its installation.
    std::unique_ptr<com::ClassRegistration> m_player;
    com::HRESULT m_initialised;
    std::optional<vcl::TApplication> m_application;
};

// The exit code: 0 after the window was closed, 1 after an error before
// the message loop (shown in the "Application Error" box).
int run_program(ui::Backend& backend, const vcl::ResourceFinder& resources,
                PlayerInstall install = PlayerInstall::Installed);

} // namespace host
