// davizo: the plate-shooting game in its window. It takes no command line.

#include "host/Program.h"
#include "host/Resources.h"
#include "platform/ui/SdlBackend.h"

int main(int, char**) {
    ui::SdlBackend backend;
    return host::run_program(backend, host::find_resource);
}
