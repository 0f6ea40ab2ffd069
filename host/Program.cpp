/*
 * Brings the program up in a fixed order, player class, COM, application, and takes it down in
 * reverse. start() must succeed before run() enters the message loop, as run_program() does.
 */
#include "host/Program.h"

#include "host/Unit1.h"
#include "platform/com/Apartment.h"
#include "player/control/Player.h"

namespace host {

Program::Program(ui::Backend& backend, vcl::ResourceFinder resources, PlayerInstall install)
    : m_windows(backend), m_window_host(m_windows) {
    if (install == PlayerInstall::Installed)
        m_player = control::register_player_class(m_windows);
    m_initialised = com::CoInitialize();
    m_application.emplace(m_window_host, std::move(resources));
}

Program::~Program() {
    // Members are destroyed only after this body, so without the reset the application would
    // outlive COM.
    m_application.reset();
    // Only a successful CoInitialize() may be balanced by CoUninitialize().
    if (com::SUCCEEDED(m_initialised))
        com::CoUninitialize();
}

bool Program::start() {
    vcl::TApplication& application = *m_application;
    return application.Execute([&] {
        application.Initialize();
        // Registered before the form is created, because Form1's description names this class for
        // its child.
        application.classes().register_class<TShockwaveFlash>();
        application.CreateForm<TForm1>();
        return application.ShowMainForm() ? 0 : 1;
    }) == 0;
}

int Program::run() {
    vcl::TApplication& application = *m_application;
    return application.Execute([&] { return application.Run(); });
}

int run_program(ui::Backend& backend, const vcl::ResourceFinder& resources, PlayerInstall install) {
    Program program(backend, resources, install);
    if (!program.start())
        return 1;
    return program.run();
}

} // namespace host
