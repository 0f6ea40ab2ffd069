#include "platform/ui/IconFile.h"

#include "platform/ui/MainIcon.h"

#include <algorithm>
#include <string>

namespace ui {

namespace {

// ICONDIR (6 bytes), one ICONDIRENTRY (16), BITMAPINFOHEADER (40), the
// palette (16 x 4), the colour rows (32 x 16) and the mask rows (32 x 4).
constexpr int kColourRowBytes = kIconSize / 2;
constexpr int kMaskRowBytes = kIconSize / 8; // already a multiple of 4
constexpr int kImageBytes = 40 + 16 * 4 + kIconSize * kColourRowBytes + kIconSize * kMaskRowBytes;
static_assert(kImageBytes == 744);

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

base::Result<std::vector<std::uint8_t>> encode_classic_ico(const Image& image) {
    TRY(check_image(image));
    if (image.size != Size{kIconSize, kIconSize})
        return base::Error{"an icon of 32 x 32 pixels is expected", 0};
    std::vector<std::uint8_t> out;
    out.reserve(22 + kImageBytes);
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, 1); // one image
    out.insert(out.end(), {kIconSize, kIconSize, 16, 0});
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, kImageBytes);
    put32(out, 22); // where the image starts

    put32(out, 40);
    put32(out, kIconSize);
    put32(out, kIconSize * 2); // the colour rows and the mask rows
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // no compression
    put32(out, kIconSize * (kColourRowBytes + kMaskRowBytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (Rgba const colour : kClassicPalette)
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});

    std::vector<std::uint8_t> mask;
    // Rows from the bottom up, as bitmaps keep them.
    for (int y = kIconSize - 1; y >= 0; --y) {
        for (int x = 0; x < kIconSize; x += 2) {
            std::uint8_t pair = 0;
            for (int half = 0; half < 2; ++half) {
                Rgba const pixel = image.at(x + half, y);
                unsigned index = 0; // transparent pixels are black under a set mask bit
                if (pixel.a != 0) {
                    auto const found =
                        std::find(kClassicPalette.begin(), kClassicPalette.end(), pixel);
                    if (found == kClassicPalette.end() || pixel.a != 0xFF)
                        return base::Error{"pixel " + std::to_string(x + half) + "," +
                                               std::to_string(y) +
                                               " is not in the 16-colour palette",
                                           0};
                    index = static_cast<unsigned>(found - kClassicPalette.begin());
                }
                pair = static_cast<std::uint8_t>(pair | index << (half == 0 ? 4 : 0));
            }
            out.push_back(pair);
        }
    }
    for (int y = kIconSize - 1; y >= 0; --y) {
        for (int x = 0; x < kIconSize; x += 8) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (image.at(x + bit, y).a == 0)
                    bits = static_cast<std::uint8_t>(bits | 0x80 >> bit);
            out.push_back(bits);
        }
    }
    return out;
}

} // namespace ui
