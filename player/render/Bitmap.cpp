#include "player/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

Bitmap::Bitmap(int width, int height)
    : m_width(std::clamp(width, 0, kMaxSide))
    , m_height(std::clamp(height, 0, kMaxSide))
    , m_pixels(static_cast<std::size_t>(m_width) * m_height)
{
}

void Bitmap::fill(Pixel pixel)
{
    if (m_pixels.empty())
        return;
    // One row by hand, the rest copied: far faster than a loop of 4-byte
    // structures.
    std::fill_n(m_pixels.begin(), m_width, pixel);
    for (int y = 1; y < m_height; ++y)
        std::memcpy(row(y), row(0), static_cast<std::size_t>(m_width) * sizeof(Pixel));
}

Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    auto scale = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

} // namespace render
