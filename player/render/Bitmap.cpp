/*
 * Fills bitmaps and boxes with one colour, combines pixel boxes, and turns straight colours into
 * premultiplied pixels. Both fills write a first row and copy it downwards, so that row must be
 * complete before the loop starts.
 */
#include "player/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

// The buffer is sized from the clamped members, so m_width and m_height must stay declared before
// m_pixels.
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
    fill_pixels(row(0), row(0) + m_width, pixel);
    for (int y = 1; y < m_height; ++y)
        std::memcpy(row(y), row(0), static_cast<std::size_t>(m_width) * sizeof(Pixel));
}

void Bitmap::fill(PixelBox box, Pixel pixel)
{
    // Clipping first keeps every row pointer and copy length below inside the buffer.
    box = box.intersected(this->box());
    if (box.empty())
        return;
    fill_pixels(row(box.ymin) + box.xmin, row(box.ymin) + box.xmax, pixel);
    for (int y = box.ymin + 1; y < box.ymax; ++y)
        std::memcpy(row(y) + box.xmin, row(box.ymin) + box.xmin, static_cast<std::size_t>(box.xmax - box.xmin) * sizeof(Pixel));
}

PixelBox PixelBox::united(const PixelBox& other) const
{
    if (empty())
        return other;
    if (other.empty())
        return *this;
    return {std::min(xmin, other.xmin), std::min(ymin, other.ymin), std::max(xmax, other.xmax), std::max(ymax, other.ymax)};
}

PixelBox PixelBox::intersected(const PixelBox& other) const
{
    // Boxes that do not meet come out inverted: x ranges 0 to 4 and 6 to 9 give xmin 6 and xmax 4.
    // Callers therefore test empty() before using the result.
    return {std::max(xmin, other.xmin), std::max(ymin, other.ymin), std::min(xmax, other.xmax), std::min(ymax, other.ymax)};
}

Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. A channel
    // of 255 gives exactly the alpha, so no channel exceeds it.
    auto scale = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

} // namespace render
