// Our RGBA pixels into SDL surfaces of the formats a desktop gives a
// window, and one SDL converts for us: each pixel lands where it belongs
// with its own colour, and nothing outside the area is touched.

#include "platform/ui/SdlSurfacePixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ui {
namespace {

// A source whose every pixel differs in red, green and blue, so a swap of
// channels, a wrong row or a wrong column all show.
std::vector<std::uint8_t> pattern(Size size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.width) * size.height * 4);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * size.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(8 * x + 1);
            p[1] = static_cast<std::uint8_t>(8 * y + 2);
            p[2] = static_cast<std::uint8_t>(255 - 4 * x - 4 * y);
            p[3] = 0xFF;
        }
    return bytes;
}

TEST(ui_sdl_surface_pixels, EachFormatGetsThePixelsOfTheAreaOnly) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_BGR888,   SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB565};
    const Size source_size{13, 9};
    std::vector<std::uint8_t> const source = pattern(source_size);
    // The source's corner lands at (4, 3) of the surface; the area leaves
    // out the source's first column and last row, and has an odd width
    // so a pass four pixels at a time leaves some over.
    const int at_x = 4;
    const int at_y = 3;
    const Rect area{5, 3, 11, 8};
    for (Uint32 format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, format);
        ASSERT_NE(surface, nullptr);
        Uint32 const untouched = SDL_MapRGB(surface->format, 0x33, 0x66, 0x99);
        SDL_FillRect(surface, nullptr, untouched);
        ASSERT_TRUE(
            copy_to_surface(surface, ImageView{source_size, source.data()}, at_x, at_y, area));
        int const bpp = surface->format->BytesPerPixel;
        int wrong = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                Uint32 value = 0;
                std::memcpy(&value,
                            static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch +
                                x * bpp,
                            static_cast<std::size_t>(bpp));
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                Uint8 er = 0x33;
                Uint8 eg = 0x66;
                Uint8 eb = 0x99;
                if (area.contains(Point{x + 0.5, y + 0.5})) {
                    const std::uint8_t* p =
                        &source[(static_cast<std::size_t>(y - at_y) * source_size.width +
                                 (x - at_x)) *
                                4];
                    // Through the surface's own precision (5 or 6 bits in 565).
                    SDL_GetRGB(SDL_MapRGB(surface->format, p[0], p[1], p[2]), surface->format, &er,
                               &eg, &eb);
                } else {
                    SDL_GetRGB(untouched, surface->format, &er, &eg, &eb);
                }
                wrong += r != er || g != eg || b != eb;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(surface);
    }
}

} // namespace
} // namespace ui
