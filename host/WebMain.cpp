// davizo in a web page: the same program as on the desktop, with the page's
// canvas for its window. The browser runs the page's loop, so main starts
// the program, hands the window system's loop to the page and returns; the
// program lives on for as long as the page does (nothing is torn down when
// main returns: the runtime stays alive with its loop).

#include "host/Program.h"
#include "host/Resources.h"
#include "platform/ui/BrowserBackend.h"

int main() {
    static ui::BrowserBackend backend;
    static host::Program program(backend, host::find_resource);
    if (!program.start())
        return 1;
    ui::run_in_browser(program.windows(), backend);
    return 0;
}
