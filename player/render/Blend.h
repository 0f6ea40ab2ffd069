#pragma once

// Drawing a premultiplied source over one pixel: the rasterizer's last step.

#include "player/render/Bitmap.h"

#include <algorithm>
#include <cstdint>

namespace render {

// Coverage below this changes no byte of any pixel.
constexpr float kInvisible = 0.5f / 255.0f;

[[gnu::always_inline]] inline uint8_t to_byte(float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); }

// Sources are never negative (paints and coverage are not), but overlapping
// fills of damaged shapes can sum past the alpha, hence the limits.
[[gnu::always_inline]] inline void blend(Pixel& out, float r, float g, float b, float a)
{
    float const sa = std::min(a, 1.0f);
    if (sa <= kInvisible)
        return;
    float const keep = 1.0f - sa;
    if (keep <= 0.0f) {
        // Fully covered: the source replaces the pixel.
        out = {to_byte(std::min(r, 1.0f)), to_byte(std::min(g, 1.0f)), to_byte(std::min(b, 1.0f)), 255};
        return;
    }
    auto over = [keep](float source, uint8_t below) {
        return static_cast<uint8_t>(source * 255.0f + static_cast<float>(below) * keep + 0.5f);
    };
    out = {over(std::min(r, sa), out.r), over(std::min(g, sa), out.g), over(std::min(b, sa), out.b), over(sa, out.a)};
}

} // namespace render
