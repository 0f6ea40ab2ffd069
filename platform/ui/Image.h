#pragma once

// RGBA pixel buffers: what a control presents, what the window composes and
// what the headless window keeps for tests. Rows are packed, 4 bytes a pixel
// in the order R, G, B, A, top row first.

#include "base/Result.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <vector>

namespace ui {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0xFF;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

static_assert(sizeof(Rgba) == 4);

// The client background of a form whose colour is the button face. The
// classic light theme's value; the window system has no theme to ask.
inline constexpr Rgba kButtonFace{0xF0, 0xF0, 0xF0, 0xFF};

inline constexpr int kBytesPerPixel = 4;
inline constexpr int kMaxImageSide = 1 << 15;

struct Image {
    Size size;
    std::vector<std::uint8_t> pixels;

    static Image filled(Size size, Rgba colour);

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
};

// Pixels kept elsewhere in the same layout (packed rows of R, G, B, A): a
// control's own picture handed over without copying it into an Image.
struct ImageView {
    Size size;
    const std::uint8_t* pixels = nullptr; // size.width * size.height * 4 bytes
};

// An image handed in from outside: its buffer must match its size exactly.
base::Status check_image(const Image& image);
base::Status check_image(ImageView image);

// Copies `source` into `target` with the source's top-left corner at
// (x, y), touching only pixels inside `clip` (target coordinates) and inside
// the target. Pixels are replaced, not blended: a control owns its region.
void blit(Image& target, const Image& source, int x, int y, Rect clip);
void blit(Image& target, ImageView source, int x, int y, Rect clip);
// Sets the pixels of `area` inside the target to `colour`.
void fill(Image& target, Rect area, Rgba colour);

} // namespace ui
