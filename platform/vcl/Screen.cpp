/*
 * Keeps one process-wide resolution in an atomic, 96 until set, so threads can read it without
 * locking.
 */
#include "platform/vcl/Screen.h"

#include <atomic>

namespace vcl {

namespace {
std::atomic<int> g_pixels_per_inch{96};
} // namespace

int screen_pixels_per_inch() {
    return g_pixels_per_inch.load();
}

// Zero and negative values are ignored, leaving the previous resolution in force.
void set_screen_pixels_per_inch(int ppi) {
    if (ppi > 0)
        g_pixels_per_inch.store(ppi);
}

} // namespace vcl
