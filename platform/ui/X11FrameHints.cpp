/*
 * Sets the Motif hints property through Xlib functions looked up at run time and leaves the window
 * as it is when a step of the lookup fails; without SDL's X11 driver the function is empty.
 */
#include "platform/ui/X11FrameHints.h"

#include "platform/ui/X11Reach.h"

namespace ui {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The Motif window manager hints, a property of five longs that window
// managers still read for decorations and permitted functions.
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kFunctionClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1;
constexpr long kDecorTitle = 1L << 3;
constexpr long kDecorMenu = 1L << 4;
constexpr int kHintsLongs = 5;
constexpr int kPropertyModeReplace = 0;

using InternAtomFunction = Atom (*)(Display*, const char*, Bool);
using ChangePropertyFunction = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*,
                                       int);

} // namespace

void apply_fixed_frame_hints(SDL_Window* window) {
    std::optional<X11Reach> x11 = reach_x11(window);
    if (!x11)
        return;
    auto intern_atom = xlib_function<InternAtomFunction>(*x11, "XInternAtom");
    auto change_property = xlib_function<ChangePropertyFunction>(*x11, "XChangeProperty");
    if (intern_atom && change_property) {
        // The first long says which of the later ones count: 1 | 2 = 3 turns on both the functions
        // (4 | 32 = 36) and the decorations (2 | 8 | 16 = 26). Xlib takes format 32 data as longs
        // even where a long has 64 bits, hence the array type.
        long hints[kHintsLongs] = {kHintsFunctions | kHintsDecorations,
                                   kFunctionMove | kFunctionClose,
                                   kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
        Atom motif = intern_atom(x11->display, "_MOTIF_WM_HINTS", False);
        if (motif != 0)
            change_property(x11->display, x11->window, motif, motif, 32, kPropertyModeReplace,
                            reinterpret_cast<const unsigned char*>(hints), kHintsLongs);
    }
    // Balances the load done in reach_x11; the function pointers above must not be called after
    // it.
    SDL_UnloadObject(x11->xlib);
}

#else

void apply_fixed_frame_hints(SDL_Window*) {}

#endif

} // namespace ui
