#include "platform/ui/SdlSurfacePixels.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// SSSE3's byte shuffle, where the processor has it: the build assumes
// SSE2 only, so the one function that uses it says so itself.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define DAVIZO_SHUFFLE_ROWS 1
#include <tmmintrin.h>
#endif

namespace ui {

namespace {

// The 32-bit word of an opaque XRGB pixel (A, or padding, at the top) from
// the word of an RGBA pixel as a little-endian machine loads it (R at the
// bottom): red and blue trade places, green stays.
inline std::uint32_t xrgb_of(std::uint32_t rgba) {
    return 0xFF000000u | (rgba & 0x0000FF00u) | (rgba << 16 & 0x00FF0000u) |
           (rgba >> 16 & 0x000000FFu);
}

#if defined(DAVIZO_SHUFFLE_ROWS)
// The same four at a time, red and blue traded by one shuffle: half the
// instructions of the SSE2 pass, which made the copy of the resting
// window's changed box a sixth of all it did.
__attribute__((target("ssse3"))) int xrgb_row_shuffled(const std::uint8_t* from, std::uint8_t* to,
                                                       int pixels) {
    __m128i const order = _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    __m128i const opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i),
                         _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    return i;
}

bool has_shuffle() {
    static bool const has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// One row of RGBA pixels as XRGB words, four at a time where SSE2 is there.
void xrgb_row(const std::uint8_t* from, std::uint8_t* to, int pixels) {
    int i = 0;
#if defined(DAVIZO_SHUFFLE_ROWS)
    if (has_shuffle())
        i = xrgb_row_shuffled(from, to, pixels);
#endif
#if defined(__SSE2__)
    __m128i const green = _mm_set1_epi32(0x0000FF00);
    __m128i const red = _mm_set1_epi32(0x00FF0000);
    __m128i const blue = _mm_set1_epi32(0x000000FF);
    __m128i const opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= pixels; i += 4) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
        __m128i const out = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(v, green), _mm_and_si128(_mm_slli_epi32(v, 16), red)),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), blue), opaque));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), out);
    }
#endif
    for (; i < pixels; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, from + 4 * i, sizeof word);
        word = xrgb_of(word);
        std::memcpy(to + 4 * i, &word, sizeof word);
    }
}

// One row of RGBA pixels as XBGR words: the bytes stay, the fourth opaque.
void xbgr_row(const std::uint8_t* from, std::uint8_t* to, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, from + 4 * i, sizeof word);
        word |= 0xFF000000u;
        std::memcpy(to + 4 * i, &word, sizeof word);
    }
}

} // namespace

bool copy_to_surface(SDL_Surface* surface, ImageView source, int x, int y, Rect area) {
    if (!surface || area.is_empty())
        return surface != nullptr;
    VERIFY(area.x >= 0 && area.y >= 0 && area.right() <= surface->w && area.bottom() <= surface->h);
    VERIFY(area.x >= x && area.y >= y && area.right() <= x + source.size.width &&
           area.bottom() <= y + source.size.height);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    std::size_t const source_pitch = static_cast<std::size_t>(source.size.width) * kBytesPerPixel;
    const std::uint8_t* from = source.pixels + static_cast<std::size_t>(area.y - y) * source_pitch +
                               static_cast<std::size_t>(area.x - x) * kBytesPerPixel;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) +
               static_cast<std::size_t>(area.y) * static_cast<std::size_t>(surface->pitch) +
               static_cast<std::size_t>(area.x) * surface->format->BytesPerPixel;
    std::size_t const target_pitch = static_cast<std::size_t>(surface->pitch);
    Uint32 const format = surface->format->format;
    // Packed formats name their words, so the byte order follows the machine's.
    bool const little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (format == SDL_PIXELFORMAT_RGBA32) {
        for (int row = 0; row < area.height; ++row, from += source_pitch, to += target_pitch)
            std::memcpy(to, from, static_cast<std::size_t>(area.width) * kBytesPerPixel);
    } else if (little && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)) {
        for (int row = 0; row < area.height; ++row, from += source_pitch, to += target_pitch)
            xrgb_row(from, to, area.width);
    } else if (little && (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888)) {
        for (int row = 0; row < area.height; ++row, from += source_pitch, to += target_pitch)
            xbgr_row(from, to, area.width);
    } else {
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_RGBA32, from,
                          static_cast<int>(source_pitch), format, to, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

} // namespace ui
