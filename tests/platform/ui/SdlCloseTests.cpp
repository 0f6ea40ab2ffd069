// Closing the real window on the user's request while the loop sleeps in
// its wait, as a window manager's close box does: the window goes at once
// and nothing of it is left for the X server to stumble over.

#include "testing/XvfbServer.h"

#include "platform/ui/SdlBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Last: Xlib's macros (None, Bool, ...) would rewrite names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace ui {
namespace {

using namespace std::chrono_literals;
using support::XvfbServer;

// Another client asks `window` to close (WM_DELETE_WINDOW, as the close box
// does) after `delay`, while the backend waits, and then keeps the X server
// busy for a moment with drawing of its own: what the backend sends
// meanwhile is taken up together afterwards.
void request_close_later(const std::string& display_name, unsigned long window,
                         std::chrono::milliseconds delay) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return;
    std::this_thread::sleep_for(delay);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // The round trip sees the request delivered before the server gets busy.
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    constexpr unsigned kSide = 2048;
    Pixmap canvas =
        XCreatePixmap(display, root, kSide, kSide, static_cast<unsigned>(DefaultDepth(display, 0)));
    GC gc = XCreateGC(display, canvas, 0, nullptr);
    for (int fill = 0; fill < 40; ++fill)
        XFillRectangle(display, canvas, gc, 0, 0, kSide, kSide);
    XFlush(display);
    XFreeGC(display, gc);
    XFreePixmap(display, canvas);
    XCloseDisplay(display);
}

// Opens, shows and closes the window on a close request `rounds` times;
// 0 when every round saw the request as a Close. An X error on the way
// ends the process with Xlib's own status instead.
int close_on_request_during_the_wait(const std::string& display, int rounds) {
    const Image frame = Image::filled({400, 400}, Rgba{0, 0, 255, 255});
    for (int round = 0; round < rounds; ++round) {
        SdlBackend backend;
        if (backend.open({"davizo by Zorize", 192, 114, {398, 398}, kButtonFace, {}}).is_error())
            return 2;
        backend.show();
        backend.present(frame);
        while (backend.poll_event()) {
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(backend.native_window(), &info))
            return 3;
        std::thread closer(request_close_later, display, info.info.x11.window, 20ms);
        bool closed = false;
        for (int wait = 0; wait < 50 && !closed; ++wait) {
            auto event = backend.wait_event(std::chrono::milliseconds(100));
            closed = event && std::holds_alternative<Close>(*event);
        }
        backend.close();
        closer.join();
        if (!closed)
            return 4;
    } // each backend ends SDL's video, which closes its display connections and so reads their
      // errors
    return 0;
}

TEST(ui_sdl_close, ACloseRequestDuringTheWaitClosesWithoutAnXError) {
    std::optional<XvfbServer> server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no Xvfb to start";
    setenv("DISPLAY", server->display().c_str(), 1);
    // In a child process: Xlib's default error handler ends the process.
    EXPECT_EXIT(std::exit(close_on_request_during_the_wait(server->display(), 20)),
                ::testing::ExitedWithCode(0), "");
    unsetenv("DISPLAY");
}

} // namespace
} // namespace ui
