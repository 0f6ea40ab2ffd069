/*
 * Opens a connection of its own for each call and counts the cursor pixels whose alpha is not
 * zero.
 */
#include "PointerImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

std::optional<int> visible_pointer_pixels(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return std::nullopt;
    // Stays empty when no image comes, which differs from 0, a wholly transparent pointer.
    std::optional<int> visible;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        visible = 0;
        // ARGB in the low 32 bits of each element.
        for (int i = 0; i < image->width * image->height; ++i)
            *visible += ((image->pixels[i] >> 24) & 0xFF) != 0;
        XFree(image);
    }
    XCloseDisplay(display);
    return visible;
}

} // namespace e2e
