#include "player/raster/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace raster {

Bitmap::Bitmap(int width, int height)
    : m_width(std::clamp(width, 0, kMaxSide)), m_height(std::clamp(height, 0, kMaxSide)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height) {}

namespace {

// A long block of one pixel value. x86-64's string store fills a block of
// a few hundred kilobytes a third faster than any loop of vector stores
// (it skips reading the lines it overwrites whole), but it starts slowly,
// so short runs keep fill_pixels.
void fill_block(Pixel* first, std::size_t count, Pixel pixel) {
#if defined(__x86_64__)
    constexpr std::size_t kLongBlock = 4096;
    if (count >= kLongBlock) {
        uint32_t bits;
        std::memcpy(&bits, static_cast<const void*>(&pixel), sizeof bits);
        void* destination = first;
        __asm__ volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(bits) : "memory");
        return;
    }
#endif
    fill_pixels(first, first + count, pixel);
}

} // namespace

void Bitmap::fill(Pixel pixel) {
    if (m_pixels.empty())
        return;
    fill_block(m_pixels.data(), m_pixels.size(), pixel);
}

void Bitmap::fill(PixelBox box, Pixel pixel) {
    box = box.intersected(this->box());
    if (box.empty())
        return;
    if (box.xmin == 0 && box.xmax == m_width) {
        // Whole rows lie end to end.
        fill_block(row(box.ymin),
                   static_cast<std::size_t>(m_width) *
                       static_cast<std::size_t>(box.ymax - box.ymin),
                   pixel);
        return;
    }
    // One row by hand, the rest copied: far faster than a loop of 4-byte
    // structures.
    fill_pixels(row(box.ymin) + box.xmin, row(box.ymin) + box.xmax, pixel);
    for (int y = box.ymin + 1; y < box.ymax; ++y)
        std::memcpy(row(y) + box.xmin, row(box.ymin) + box.xmin,
                    static_cast<std::size_t>(box.xmax - box.xmin) * sizeof(Pixel));
}

void Bitmap::copy(const Bitmap& source, PixelBox box) {
    box = box.intersected(this->box()).intersected(source.box());
    if (box.empty())
        return;
    std::size_t const bytes = static_cast<std::size_t>(box.xmax - box.xmin) * sizeof(Pixel);
    for (int y = box.ymin; y < box.ymax; ++y)
        std::memcpy(row(y) + box.xmin, source.row(y) + box.xmin, bytes);
}

PixelBox PixelBox::united(const PixelBox& other) const {
    if (empty())
        return other;
    if (other.empty())
        return *this;
    return {std::min(xmin, other.xmin), std::min(ymin, other.ymin), std::max(xmax, other.xmax),
            std::max(ymax, other.ymax)};
}

PixelBox PixelBox::intersected(const PixelBox& other) const {
    return {std::max(xmin, other.xmin), std::max(ymin, other.ymin), std::min(xmax, other.xmax),
            std::min(ymax, other.ymax)};
}

Pixel premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto scale = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

} // namespace raster
