/*
 * Checks images and rectangles before they reach a backend's show(), with m_shown, set only by
 * present(), deciding whether a part may be laid over.
 */
#include "platform/ui/Backend.h"

namespace ui {

namespace {

ImageView view_of(const Image& frame) {
    return ImageView{frame.size, frame.pixels.data()};
}

Rect whole(Size size) {
    return Rect{0, 0, size.width, size.height};
}

} // namespace

void Backend::present(const Image& frame) {
    if (check_image(frame).is_error())
        return;
    // A failed show stores an empty size, so present_direct() refuses until a whole frame
    // succeeds.
    m_shown = show(view_of(frame), 0, 0, whole(frame.size), Layer::Frame) ? frame.size : Size{};
}

void Backend::present_part(const Image& frame, Rect changed) {
    if (check_image(frame).is_error())
        return;
    // A part only lies over a frame of its own size.
    if (frame.size != m_shown) {
        present(frame);
        return;
    }
    Rect const part = intersect(changed, whole(frame.size));
    if (part.is_empty())
        return;
    // The size can still match after the window lost its contents; the whole frame then replaces
    // the refused part.
    if (!show(view_of(frame), 0, 0, part, Layer::Over))
        present(frame);
}

bool Backend::present_direct(ImageView source, int x, int y, Rect changed) {
    if (whole(m_shown).is_empty() || check_image(source).is_error() || changed.is_empty())
        return false;
    // Only over the frame shown, from pixels the source has.
    Rect const from{x, y, source.size.width, source.size.height};
    // Refused, not clipped: with 100 pixels shown, x 90 width 20 shrinks to 10 and differs.
    if (intersect(changed, intersect(whole(m_shown), from)) != changed)
        return false;
    return show(source, x, y, changed, Layer::Over);
}

} // namespace ui
