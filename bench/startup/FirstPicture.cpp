// first_picture: how long the game's window takes to appear and to show its
// first picture, timed from outside on an X server of the caller's own
// (DISPLAY; a private Xvfb, with no window manager). For each run it starts
// the game, takes the moment its top-level window is mapped from the
// server's own MapNotify event (no polling), then reads the window's middle
// pixel every half millisecond until it is no longer the blank window's
// black. Prints each run and the medians.
//
//   first_picture RUNS GAME [ARGUMENT...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reading a window that has just gone away is not an error here.
int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}

struct Run {
    double mapped = 0;
    double picture = 0;
};

std::optional<Window> wait_for_map(Display* display, Clock::time_point start, double limit_ms) {
    while (ms_since(start) < limit_ms) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display))
                return event.xmap.window;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 1);
    }
    return std::nullopt;
}

bool shows_picture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    unsigned long const pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFF) != 0;
}

std::optional<Run> run_once(Display* display, char** game) {
    Clock::time_point const start = Clock::now();
    pid_t const child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        execv(game[0], game);
        _exit(127);
    }
    Run run;
    std::optional<Window> window = wait_for_map(display, start, 10000);
    if (window) {
        run.mapped = ms_since(start);
        while (!shows_picture(display, *window) && ms_since(start) < 10000)
            usleep(500);
        run.picture = ms_since(start);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // Drop what the closed window left in the queue.
    XSync(display, True);
    if (!window || run.picture >= 10000)
        return std::nullopt;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_picture RUNS GAME [ARGUMENT...]\n");
        return 2;
    }
    int const runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "first_picture: RUNS must be at least 1\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_picture: cannot open the display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> mapped;
    std::vector<double> picture;
    for (int i = 0; i < runs; ++i) {
        std::optional<Run> const run = run_once(display, argv + 2);
        if (!run) {
            std::fprintf(stderr, "first_picture: run %d: no window or no picture within 10 s\n", i);
            return 1;
        }
        std::printf("run %d: mapped %.1f ms, picture %.1f ms\n", i, run->mapped, run->picture);
        mapped.push_back(run->mapped);
        picture.push_back(run->picture);
    }
    std::printf("window mapped: median %.1f ms of %d runs\n", median(mapped), runs);
    std::printf("window showing the movie's picture: median %.1f ms\n", median(picture));
    XCloseDisplay(display);
    return 0;
}
