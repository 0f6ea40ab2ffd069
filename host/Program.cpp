#include "host/Program.h"

#include "host/Unit1.h"
#include "host/WindowHostAdapter.h"
#include "platform/com/Apartment.h"
#include "player/control/Player.h"

namespace host {

int run_program(ui::Backend& backend, const vcl::ResourceFinder& resources, PlayerInstall install) {
    ui::WindowSystem windows(backend);
    WindowHostAdapter window_host(windows);
    // The player is a component of the machine, not of the program; its
    // registration stands in for its installation.
    std::unique_ptr<com::ClassRegistration> player;
    if (install == PlayerInstall::Installed)
        player = control::register_player_class(windows);

    com::HRESULT const initialised = com::CoInitialize();
    int code = 1;
    {
        vcl::TApplication application(window_host, resources);
        code = application.Execute([&] {
            application.Initialize();
            application.classes().register_class<TShockwaveFlash>();
            application.CreateForm<TForm1>();
            return application.Run();
        });
    }
    if (com::SUCCEEDED(initialised))
        com::CoUninitialize();
    return code;
}

} // namespace host
