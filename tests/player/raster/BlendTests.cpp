// The two ways of blending a pixel (Blend.h): the SSE2 one every x86 build
// draws with and the plain one targets without SSE2 draw with give the
// same bytes, and both give the bytes worked out by hand; a run blended
// whole gives each pixel the bytes it gets blended alone.

#include "player/raster/Blend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace raster;

template <BlendPath kPath> Pixel blended(Pixel below, float r, float g, float b, float a, float c) {
    blend_covered<kPath>(below, r, g, b, a, c);
    return below;
}

TEST(RenderBlend, SourceOverBelowGivesTheBytesWorkedOutByHand) {
    const struct {
        Pixel below;
        float r, g, b, a, covered;
        Pixel expected;
    } cases[] = {
        // Half-covered opaque black over white: 255 * 0.5 + 0.5 -> 128.
        {{255, 255, 255, 255}, 0, 0, 0, 1, 0.5f, {128, 128, 128, 255}},
        // Opaque red, fully covered, replaces the pixel.
        {{10, 20, 30, 255}, 1, 0, 0, 1, 1, {255, 0, 0, 255}},
        // A quarter of premultiplied half-alpha white over transparent:
        // 0.125 * 255 + 0.5 -> 32 in every channel.
        {{0, 0, 0, 0}, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, {32, 32, 32, 32}},
        // Coverage too small to change a byte leaves the pixel alone.
        {{1, 2, 3, 4}, 1, 1, 1, 1, 0.001f, {1, 2, 3, 4}},
        // Damaged overlaps sum past the alpha: limited to it, and to 255.
        {{0, 0, 0, 255}, 2, 0.2f, 0, 1.5f, 1, {255, 51, 0, 255}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(blended<BlendPath::Scalar>(c.below, c.r, c.g, c.b, c.a, c.covered), c.expected);
        EXPECT_EQ(blended<kBlendPath>(c.below, c.r, c.g, c.b, c.a, c.covered), c.expected);
    }
}

TEST(RenderBlend, TheSse2AndThePlainPathGiveTheSameBytes) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "this target has no SSE2: it draws with the plain path only";
#else
    long long compared = 0;
    // Premultiplied pixels below (channels up to the alpha), paints of
    // every alpha step, coverage from nothing to whole.
    for (int below_a = 0; below_a <= 255; below_a += 15) {
        for (int below_c = 0; below_c <= below_a; below_c += 17) {
            Pixel const below{static_cast<uint8_t>(below_c), static_cast<uint8_t>(below_a / 2),
                              static_cast<uint8_t>(below_a - below_c),
                              static_cast<uint8_t>(below_a)};
            for (int step = 0; step <= 24; ++step) {
                float const a = static_cast<float>(step) / 20.0f; // past 1: damaged sums
                float const r = a, g = a * 0.37f, b = a * 0.81f;
                for (int k = 0; k <= 64; ++k) {
                    float const covered = static_cast<float>(k) / 64.0f;
                    ASSERT_EQ((blended<BlendPath::Sse2>(below, r, g, b, a, covered)),
                              (blended<BlendPath::Scalar>(below, r, g, b, a, covered)))
                        << "below " << below_c << "/" << below_a << " alpha " << a << " covered "
                        << covered;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 10000);
#endif
}

// Runs of every length up to a few groups of four, over pixels that all
// differ, in paints from invisible through translucent to opaque and past
// (damaged sums): blend_run leaves each pixel as blend() would.
TEST(RenderBlend, ARunBlendedWholeGivesEachPixelItsOwnBytes) {
    std::vector<Pixel> below;
    for (int i = 0; i < 19; ++i) {
        auto const a = static_cast<uint8_t>(255 - i * 13);
        below.push_back({static_cast<uint8_t>(a * (i % 3) / 2), static_cast<uint8_t>(a / 3),
                         static_cast<uint8_t>(i % 2 ? a : 0), a});
    }
    for (int step = 0; step <= 24; ++step) {
        float const a = static_cast<float>(step) / 20.0f;
        float const r = a * 0.9f, g = a * 0.37f, b = a;
        for (std::size_t length = 0; length <= below.size(); ++length) {
            std::vector<Pixel> alone = below, run = below, plain = below;
            for (std::size_t x = 0; x < length; ++x)
                blend(alone[x], r, g, b, a);
            blend_run(run.data(), run.data() + length, r, g, b, a);
            blend_run<BlendPath::Scalar>(plain.data(), plain.data() + length, r, g, b, a);
            ASSERT_EQ(run, alone) << "alpha " << a << " run of " << length;
            ASSERT_EQ(plain, alone) << "alpha " << a << " run of " << length;
        }
    }
}

} // namespace
