#include "player/render/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace render {

Bitmap::Bitmap(int width, int height)
    : m_width(std::clamp(width, 0, kMaxSide))
    , m_height(std::clamp(height, 0, kMaxSide))
    , m_pixels(static_cast<std::size_t>(m_width) * m_height)
{
}

void Bitmap::fill(Pixel pixel) { std::fill(m_pixels.begin(), m_pixels.end(), pixel); }

Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    auto scale = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

} // namespace render
