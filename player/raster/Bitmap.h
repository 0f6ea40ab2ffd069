#pragma once

// A pixel buffer: 8-bit RGBA, premultiplied by alpha (a colour channel never
// exceeds its alpha), rows top to bottom without padding. Premultiplied so
// that drawing over it is one multiply-add per channel and so that a fully
// covered pixel takes the source colour exactly.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace raster {

struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Pixel&) const = default;
};
static_assert(sizeof(Pixel) == 4);

// A box of whole pixels, xmax and ymax excluded.
struct PixelBox {
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;

    static constexpr PixelBox everything() {
        return {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    }
    bool empty() const { return xmax <= xmin || ymax <= ymin; }
    PixelBox united(const PixelBox& other) const;
    PixelBox intersected(const PixelBox& other) const;
    bool overlaps(const PixelBox& other) const { return !intersected(other).empty(); }
    long long area() const {
        return empty() ? 0 : static_cast<long long>(xmax - xmin) * (ymax - ymin);
    }
    bool operator==(const PixelBox&) const = default;
};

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
    const Pixel* row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    Pixel& at(int x, int y) { return row(y)[x]; }
    const Pixel& at(int x, int y) const { return row(y)[x]; }

    void fill(Pixel pixel);
    // Fills the part of `box` inside the bitmap.
    void fill(PixelBox box, Pixel pixel);
    // Copies the part of `box` inside both bitmaps from `source`.
    void copy(const Bitmap& source, PixelBox box);
    PixelBox box() const { return {0, 0, m_width, m_height}; }

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

// Stores `pixel` in [first, last) as whole words, four pixels at a time
// (a loop of the four-byte structure would store each in pieces). A long
// run, a row across a large shape, goes to x86-64's string store, which
// skips reading the cache lines it overwrites whole: the rows of a large
// picture are not in the cache when a shape covers them.
inline void fill_pixels(Pixel* first, Pixel* last, Pixel pixel) {
    uint32_t bits;
    std::memcpy(&bits, static_cast<const void*>(&pixel), sizeof bits);
#if defined(__x86_64__)
    if (constexpr std::ptrdiff_t kLongRun = 512; last - first >= kLongRun) {
        void* destination = first;
        auto count = static_cast<std::size_t>(last - first);
        __asm__ volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(bits) : "memory");
        return;
    }
#endif
    uint32_t const four[4] = {bits, bits, bits, bits};
    Pixel* p = first;
    for (; last - p >= 4; p += 4)
        std::memcpy(static_cast<void*>(p), four, sizeof four);
    for (; p < last; ++p)
        std::memcpy(static_cast<void*>(p), &bits, sizeof bits);
}

// An opaque or translucent colour as premultiplied pixel bytes.
Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace raster
