// The least a window of the game's kind costs on this display: a bare SDL
// window of the game's size, drawn through SDL's window surface as the
// game's is, that wakes at the movie's rate, takes its events and shows a
// box of the given side at each wake (the start screen's arrow changes a
// box of about that size), and one more where the pointer moves to (the
// crosshair follows the pointer at once). The window benchmarks measure it
// from outside as they measure the game (floor.sh), so the figures compare.
//   window_floor [BOX_SIDE [RATE]]   BOX_SIDE 0: wake and take events only
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int const side = argc > 1 ? std::atoi(argv[1]) : 40;
    int const rate = argc > 2 ? std::atoi(argv[2]) : 20;
    if (side < 0 || side > 398 || rate <= 0 || rate > 1000) {
        std::fprintf(stderr, "usage: window_floor [BOX_SIDE (0-398) [RATE (1-1000)]]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("window floor", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 398, 398, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!surface || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "window_floor: needs an SDL window on X11\n");
        return 1;
    }
    // The whole surface once, as the game's first picture.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    Display* display = info.info.x11.display;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    auto show_box = [&](int x, int y) {
        if (side == 0)
            return;
        SDL_Rect box{x, y, side, side};
        SDL_FillRect(surface, &box, SDL_MapRGB(surface->format, x & 255, y & 255, 160));
        SDL_UpdateWindowSurfaceRects(window, &box, 1);
    };
    auto const period = std::chrono::microseconds(1000000 / rate);
    auto next = std::chrono::steady_clock::now() + period;
    for (unsigned tick = 0;; ++tick) {
        // Wait on the display until the next tick, as the game's loop does.
        for (;;) {
            auto const left = next - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                break;
            if (XEventsQueued(display, QueuedAfterFlush) == 0)
                poll(&connection, 1,
                     static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT)
                    return 0;
                if (event.type == SDL_MOUSEMOTION)
                    show_box(event.motion.x - side / 2, event.motion.y - side / 2);
            }
        }
        next += period;
        show_box(static_cast<int>(tick % 8) * 4 + 100, 200);
    }
}
