#pragma once

// A pixel buffer: 8-bit RGBA, premultiplied by alpha (a colour channel never
// exceeds its alpha), rows top to bottom without padding. Premultiplied so
// that drawing over it is one multiply-add per channel and so that a fully
// covered pixel takes the source colour exactly.

#include <cstdint>
#include <vector>

namespace render {

struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Pixel&) const = default;
};
static_assert(sizeof(Pixel) == 4);

class Bitmap {
public:
    // Larger sides are refused by clamping: nothing here needs more, and a
    // damaged size must not ask for gigabytes.
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }

    Pixel* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const Pixel* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    Pixel& at(int x, int y) { return row(y)[x]; }
    const Pixel& at(int x, int y) const { return row(y)[x]; }

    void fill(Pixel pixel);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

// An opaque or translucent colour as premultiplied pixel bytes.
Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace render
