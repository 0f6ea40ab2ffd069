/*
 * Creates, checks and copies packed RGBA buffers. Single-pixel access, fill and blit all find
 * their place in an Image through offset_of, which stops on coordinates outside the size. That
 * guards against the stated size, not the real buffer length, so an Image from elsewhere should
 * pass check_image first. Fill and blit cut their area down to the target before touching memory,
 * which makes areas partly or wholly outside harmless.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ui {

Image Image::filled(Size size, Rgba colour) {
    // Checked before the casts below, which would turn a negative side into a huge unsigned one.
    VERIFY(size.width >= 0 && size.height >= 0);
    Image image;
    image.size = size;
    image.pixels.resize(static_cast<std::size_t>(size.width) *
                        static_cast<std::size_t>(size.height) * kBytesPerPixel);
    for (std::size_t i = 0; i < image.pixels.size(); i += kBytesPerPixel) {
        image.pixels[i] = colour.r;
        image.pixels[i + 1] = colour.g;
        image.pixels[i + 2] = colour.b;
        image.pixels[i + 3] = colour.a;
    }
    return image;
}

// Byte index of a pixel's R value: in an image 10 wide, (3, 2) gives (2 * 10 + 3) * 4 = 92. An
// image with a zero side has no valid coordinates.
static std::size_t offset_of(const Image& image, int x, int y) {
    VERIFY(x >= 0 && y >= 0 && x < image.size.width && y < image.size.height);
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size.width) +
            static_cast<std::size_t>(x)) *
           kBytesPerPixel;
}

Rgba Image::at(int x, int y) const {
    std::size_t i = offset_of(*this, x, y);
    return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::set(int x, int y, Rgba colour) {
    std::size_t i = offset_of(*this, x, y);
    pixels[i] = colour.r;
    pixels[i + 1] = colour.g;
    pixels[i + 2] = colour.b;
    pixels[i + 3] = colour.a;
}

base::Status check_image(const Image& image) {
    if (image.size.width < 0 || image.size.height < 0)
        return base::Error{"image has a negative size", 0};
    // Far beyond any screen: a size like this is a fault, not a picture.
    if (image.size.width > kMaxImageSide || image.size.height > kMaxImageSide)
        return base::Error{"image of " + std::to_string(image.size.width) + " x " +
                               std::to_string(image.size.height) + " pixels is too large",
                           0};
    // The side limits are tested first so that this product stays bounded, at most 2^15 * 2^15 * 4
    // = 2^32 bytes.
    std::size_t expected = static_cast<std::size_t>(image.size.width) *
                           static_cast<std::size_t>(image.size.height) * kBytesPerPixel;
    // The error also carries the shorter of the two lengths: a 2 x 2 image holding 12 bytes
    // instead of 16 reports 12.
    if (image.pixels.size() != expected)
        return base::Error{"image of " + std::to_string(image.size.width) + " x " +
                               std::to_string(image.size.height) + " pixels needs " +
                               std::to_string(expected) + " bytes, has " +
                               std::to_string(image.pixels.size()),
                           std::min(image.pixels.size(), expected)};
    return {};
}

base::Status check_image(ImageView image) {
    if (image.size.width < 0 || image.size.height < 0)
        return base::Error{"image has a negative size", 0};
    if (image.size.width > kMaxImageSide || image.size.height > kMaxImageSide)
        return base::Error{"image of " + std::to_string(image.size.width) + " x " +
                               std::to_string(image.size.height) + " pixels is too large",
                           0};
    // A view carries no buffer length, so the caller must vouch for it. A null pointer passes only
    // when a side is zero and there is nothing to read.
    if (!image.pixels && image.size.width > 0 && image.size.height > 0)
        return base::Error{"image has no pixels", 0};
    return {};
}

void fill(Image& target, Rect area, Rgba colour) {
    area = intersect(area, Rect{0, 0, target.size.width, target.size.height});
    if (area.is_empty())
        return;
    // The first row pixel by pixel, the others copied from it.
    uint8_t* const first = &target.pixels[offset_of(target, area.x, area.y)];
    // Copying the struct whole works because Rgba is four bytes in the buffer's own order, R, G,
    // B, A.
    for (int x = 0; x < area.width; ++x)
        std::memcpy(first + static_cast<std::size_t>(x) * kBytesPerPixel, &colour, kBytesPerPixel);
    std::size_t const row_bytes = static_cast<std::size_t>(area.width) * kBytesPerPixel;
    for (int row = area.y + 1; row < area.bottom(); ++row)
        std::memcpy(&target.pixels[offset_of(target, area.x, row)], first, row_bytes);
}

void blit(Image& target, const Image& source, int x, int y, Rect clip) {
    blit(target, ImageView{source.size, source.pixels.data()}, x, y, clip);
}

void blit(Image& target, ImageView source, int x, int y, Rect clip) {
    // The area is in target coordinates, limited by the clip, the target and the placed source, so
    // the row copies below stay inside both buffers.
    Rect area = intersect(intersect(clip, Rect{0, 0, target.size.width, target.size.height}),
                          Rect{x, y, source.size.width, source.size.height});
    if (area.is_empty())
        return;
    std::size_t row_bytes = static_cast<std::size_t>(area.width) * kBytesPerPixel;
    for (int row = area.y; row < area.bottom(); ++row) {
        // Subtracting the placement turns target coordinates back into source ones. A source 4
        // wide placed at (-2, 1) has area.x = 0, so row 1 starts at byte (0 * 4 + 2) * 4 = 8,
        // skipping the two columns cut off on the left.
        std::size_t const from =
            (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(source.size.width) +
             static_cast<std::size_t>(area.x - x)) *
            kBytesPerPixel;
        // memcpy needs separate memory, so the source must not overlap the target rows being
        // written.
        std::memcpy(&target.pixels[offset_of(target, area.x, row)], source.pixels + from,
                    row_bytes);
    }
}

} // namespace ui
