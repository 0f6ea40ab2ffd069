#pragma once

// Drawing a premultiplied source over one pixel: the rasterizer's last step.
// With SSE2 the four channels go through the same arithmetic side by side:
// the frames benchmark draws a third slower with the plain loop over the
// channels, which the compiler does not vectorise. The plain loop is kept
// for targets without SSE2 (and both are compared in tests/player/raster).

#include "player/raster/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// Coverage below this changes no byte of any pixel.
constexpr float kInvisible = 0.5f / 255.0f;

[[gnu::always_inline]] inline uint8_t to_byte(float v) {
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// How the four channels are computed; both give the same bytes.
enum class BlendPath { Scalar, Sse2 };
#if defined(__SSE2__)
constexpr BlendPath kBlendPath = BlendPath::Sse2;
#else
constexpr BlendPath kBlendPath = BlendPath::Scalar;
#endif

namespace detail {

// Each channel min(source, sa) * 255 + below * keep + 0.5, truncated; the
// alpha channel of the source is sa itself. With source <= sa and
// keep = 1 - sa the sum stays below 256, so it fits its byte either way.
template <BlendPath kPath>
[[gnu::always_inline]] inline void over(Pixel& out, float r, float g, float b, float sa,
                                        float keep) {
#if defined(__SSE2__)
    if constexpr (kPath == BlendPath::Sse2) {
        // Pixel is trivially copyable: its four bytes are read and written
        // whole.
        uint32_t bits;
        std::memcpy(&bits, static_cast<const void*>(&out), sizeof bits);
        __m128i const zero = _mm_setzero_si128();
        __m128i const bytes = _mm_cvtsi32_si128(static_cast<int>(bits));
        __m128 const below =
            _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
        __m128 const kept = _mm_min_ps(_mm_setr_ps(r, g, b, sa), _mm_set1_ps(sa));
        __m128 const sum = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(kept, _mm_set1_ps(255.0f)), _mm_mul_ps(below, _mm_set1_ps(keep))),
            _mm_set1_ps(0.5f));
        __m128i const words = _mm_cvttps_epi32(sum);
        __m128i const packed = _mm_packus_epi16(_mm_packs_epi32(words, zero), zero);
        bits = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
        std::memcpy(static_cast<void*>(&out), &bits, sizeof bits);
        return;
    }
#endif
    static_assert(kPath == BlendPath::Scalar || kBlendPath == BlendPath::Sse2,
                  "SSE2 blending asked of a target without it");
    auto channel = [keep](float source, uint8_t below) {
        return static_cast<uint8_t>(source * 255.0f + static_cast<float>(below) * keep + 0.5f);
    };
    out = {channel(std::min(r, sa), out.r), channel(std::min(g, sa), out.g),
           channel(std::min(b, sa), out.b), channel(sa, out.a)};
}

} // namespace detail

// Sources are never negative (paints and coverage are not), but overlapping
// fills of damaged shapes can sum past the alpha, hence the limits.
template <BlendPath kPath = kBlendPath>
[[gnu::always_inline]] inline void blend(Pixel& out, float r, float g, float b, float a) {
    float const sa = std::min(a, 1.0f);
    if (sa <= kInvisible)
        return;
    float const keep = 1.0f - sa;
    if (keep <= 0.0f) {
        // Fully covered: the source replaces the pixel.
        out = {to_byte(std::min(r, 1.0f)), to_byte(std::min(g, 1.0f)), to_byte(std::min(b, 1.0f)),
               255};
        return;
    }
    detail::over<kPath>(out, r, g, b, sa, keep);
}

// blend() of the paint's channels r, g, b, a, each times `covered`.
template <BlendPath kPath = kBlendPath>
[[gnu::always_inline]] inline void blend_covered(Pixel& out, float r, float g, float b, float a,
                                                 float covered) {
    blend<kPath>(out, r * covered, g * covered, b * covered, a * covered);
}

// blend() of one colour over the pixels [first, last): the bytes blend()
// gives each, with SSE2 four pixels at a time through the same arithmetic
// (a run of a translucent paint costs a quarter of blending pixel by pixel).
template <BlendPath kPath = kBlendPath>
[[gnu::always_inline]] inline void blend_run(Pixel* first, Pixel* last, float r, float g, float b,
                                             float a) {
    float const sa = std::min(a, 1.0f);
    if (sa <= kInvisible)
        return;
    float const keep = 1.0f - sa;
    if (keep <= 0.0f) {
        fill_pixels(first, last,
                    Pixel{to_byte(std::min(r, 1.0f)), to_byte(std::min(g, 1.0f)),
                          to_byte(std::min(b, 1.0f)), 255});
        return;
    }
#if defined(__SSE2__)
    if constexpr (kPath == BlendPath::Sse2) {
        __m128i const zero = _mm_setzero_si128();
        __m128 const source =
            _mm_mul_ps(_mm_min_ps(_mm_setr_ps(r, g, b, sa), _mm_set1_ps(sa)), _mm_set1_ps(255.0f));
        __m128 const kept = _mm_set1_ps(keep);
        __m128 const half = _mm_set1_ps(0.5f);
        auto over = [&](__m128i below) {
            __m128 const sum =
                _mm_add_ps(_mm_add_ps(source, _mm_mul_ps(_mm_cvtepi32_ps(below), kept)), half);
            return _mm_cvttps_epi32(sum);
        };
        for (; last - first >= 4; first += 4) {
            __m128i const bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
            __m128i const low = _mm_unpacklo_epi8(bytes, zero);
            __m128i const high = _mm_unpackhi_epi8(bytes, zero);
            __m128i const words =
                _mm_packus_epi16(_mm_packs_epi32(over(_mm_unpacklo_epi16(low, zero)),
                                                 over(_mm_unpackhi_epi16(low, zero))),
                                 _mm_packs_epi32(over(_mm_unpacklo_epi16(high, zero)),
                                                 over(_mm_unpackhi_epi16(high, zero))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first), words);
        }
    }
#endif
    for (; first < last; ++first)
        detail::over<kPath>(*first, r, g, b, sa, keep);
}

} // namespace raster
