// Our rasterizer against cairo on single-region fixtures, and against the
// golden images of the same fixtures (set DAVIZO_UPDATE_GOLDEN=1 to rewrite
// them after an intended change, then look at them).

#include "Fixtures.h"

#include "testing/CairoCanvas.h"

#include "player/image/PngWriter.h"
#include "player/render/DrawShape.h"
#include "testing/PngReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace image;
using support::read_png;
using namespace raster;
using namespace render;
using movie::Matrix;
using movie::Point;

namespace {

// The largest per-pixel, per-channel difference from cairo that we allow.
// Measured: 17/255 (ellipse_turned), 13 (ellipse), 10 (arrow, thick line),
// 7 (thin line), 6 (hairline); the means stay below 0.07. Where the two
// disagree most, ours is the closer to the true covered area (the test
// below), so the limit is cairo's error as much as ours.
constexpr int kMaxDifferenceFromCairo = 18;

// Against the true coverage (64 x 64 point samples of the exact outline
// per edge pixel, itself good to about 1/255). Fills take the exact area:
// measured 3/255. Lines are sampled on 16 lines a pixel: measured 7/255.
constexpr int kMaxFillDifferenceFromTruth = 4;
constexpr int kMaxLineDifferenceFromTruth = 8;

struct Fixture {
    const char* name;
    std::function<movie::ShapeGeometry()> make;
    Matrix matrix;
    int width, height;
};

const std::vector<Fixture>& accuracy_fixtures() {
    static const std::vector<Fixture> list = {
        {"ellipse", fixtures::ellipse, {1.7, 0, 0, 1.7, 3.3, 2.6}, 170, 125},
        {"ellipse_small", fixtures::ellipse, {0.31, 0, 0, 0.27, 0.4, 0.45}, 32, 22},
        {"ellipse_turned", fixtures::ellipse, {1.2, 0.7, -0.5, 0.9, 30.25, 5.5}, 150, 140},
        {"arrow", fixtures::curved_arrow, {2, 0, 0, 2, 140.4, 75.3}, 282, 150},
        {"line_thin", [] { return fixtures::zigzag_line(1); }, {1, 0, 0, 1, 0.3, 0.2}, 160, 80},
        {"line_hairline",
         [] { return fixtures::zigzag_line(0.2); },
         {0.8, 0, 0, 0.8, 1.1, 0.6},
         130,
         65},
        {"line_thick",
         [] { return fixtures::zigzag_line(8); },
         {1.5, 0, 0, 1.5, 0.5, 0.5},
         240,
         120},
    };
    return list;
}

swf::Rgba const kWhite{255, 255, 255, 255};

Bitmap ours(const Fixture& f) {
    Bitmap bitmap(f.width, f.height);
    bitmap.fill(premultiplied(255, 255, 255, 255));
    Rasterizer rasterizer;
    draw_shape(f.make(), f.matrix, {}, bitmap, rasterizer);
    return bitmap;
}

Bitmap theirs(const Fixture& f) {
    support::CairoCanvas canvas(f.width, f.height);
    canvas.clear(kWhite);
    canvas.draw_shape(f.make(), f.matrix);
    return canvas.bitmap();
}

double mean_difference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Pixel const p = a.at(x, y), q = b.at(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

TEST(RenderAccuracy, StaysCloseToCairoOnEveryFixture) {
    for (auto const& f : accuracy_fixtures()) {
        Bitmap const a = ours(f);
        Bitmap const b = theirs(f);
        int const worst = fixtures::max_difference(a, b);
        double const mean = mean_difference(a, b);
        RecordProperty(std::string(f.name) + "_max", worst);
        std::printf("%-16s largest difference %3d/255, mean %.3f\n", f.name, worst, mean);
        EXPECT_LE(worst, kMaxDifferenceFromCairo) << f.name;
        EXPECT_LT(mean, 0.1) << f.name;
    }
}

TEST(RenderAccuracy, EdgePixelsCarryTheTrueCoveredArea) {
    for (auto const& f : accuracy_fixtures()) {
        if (std::string(f.name) == "line_hairline")
            continue; // drawn wider than stored on purpose (one device pixel)
        movie::ShapeGeometry const geometry = f.make();
        Bitmap const image = ours(f);
        auto const inverse = f.matrix.inverse();
        ASSERT_TRUE(inverse);
        // The colour the fixture draws in: full coverage of its one style.
        auto const& layer = geometry.layers[0];
        bool const line = layer.fills.empty();
        swf::Rgba const ink = line ? layer.lines[0].color : layer.fills[0].color;
        // Judge by the channel that differs most from the white background.
        auto channel = [&](Pixel p) { return ink.b < ink.r ? p.b : p.r; };
        int const full = 255 - std::min(ink.r, ink.b);
        int worst = 0, checked = 0, seen = 0;
        constexpr int kSamples = 64;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                int const value = channel(image.at(x, y));
                int const distance_from_white = 255 - value;
                if (distance_from_white <= 2 || distance_from_white >= full - 2)
                    continue; // not an edge pixel
                if (seen++ % 2 != 0)
                    continue; // every other one is enough
                int inside = 0;
                for (int j = 0; j < kSamples; ++j) {
                    for (int i = 0; i < kSamples; ++i) {
                        Point const device{x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples};
                        inside += movie::contains(geometry, inverse->apply(device));
                    }
                }
                double const covered = inside / double(kSamples * kSamples);
                int const expected = static_cast<int>(std::lround(255 - covered * full));
                worst = std::max(worst, std::abs(expected - value));
                ++checked;
            }
        }
        std::printf("%-16s %5d edge pixels, largest difference from the true area %d/255\n", f.name,
                    checked, worst);
        EXPECT_GT(checked, 20) << f.name;
        EXPECT_LE(worst, line ? kMaxLineDifferenceFromTruth : kMaxFillDifferenceFromTruth)
            << f.name;
    }
}

TEST(RenderAccuracy, MatchesTheGoldenImages) {
    bool const update = std::getenv("DAVIZO_UPDATE_GOLDEN") != nullptr;
    for (auto const& f : accuracy_fixtures()) {
        Bitmap const image = ours(f);
        std::string const path = fixtures::golden_path(f.name);
        if (update) {
            auto written = write_png(image, path);
            ASSERT_FALSE(written.is_error()) << written.error().reason;
            continue;
        }
        auto golden = read_png(path);
        ASSERT_FALSE(golden.is_error()) << path << ": " << golden.error().reason;
        // One step of rounding is allowed between compilers.
        EXPECT_LE(fixtures::max_difference(image, golden.value()), 1) << f.name;
    }
}
