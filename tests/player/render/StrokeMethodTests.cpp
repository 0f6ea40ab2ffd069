// Strokes drawn with the stroke union's short cuts (StrokeMethod::Fast, the
// default: each style's outlines united once into a boundary,
// StrokeBoundary.h, and drawn as steps; the clusters where there is none)
// come out as the plain walk over every sample line of every row of the
// outlines draws them (StrokeMethod::Plain): the stroke fixtures under
// several placements and paints, a line that crosses itself, and the
// game's own screens. A fault in a short cut (a cluster judged Covered or Steps that
// the walk would draw otherwise) shows as a whole run of wrong pixels.
//
// Both methods cover the same spans on the same sample lines, but the
// short cuts add them in other groupings (one step instead of a span's two
// ends, one sum for a column's lines), so a pixel's float sum can differ in
// its last bits, and its byte by one level where the sum lies next to a
// rounding boundary. Hence at most one level, and only on a few pixels.

#include "Fixtures.h"

#include "host/Resources.h"
#include "player/picture/FrameDrawer.h"
#include "player/render/DrawList.h"
#include "player/render/DrawShape.h"
#include "tools/davizo-headless/Runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace raster;
using namespace render;
using movie::ColorTransform;
using movie::Matrix;

constexpr int kMaxLevels = 1;
// Measured: at most 85 of 43200 pixels (the crossing line, whose rows the
// short cuts walk in pieces); a fault in a short cut spoils whole runs.
constexpr long long kMaxPixelsOffPerMille = 5;

struct Comparison {
    int max_difference = 0;
    long long pixels_differing = 0;
    long long pixels = 0;
    bool close() const {
        return max_difference <= kMaxLevels &&
               pixels_differing * 1000 <= pixels * kMaxPixelsOffPerMille;
    }
};

Comparison compare(const Bitmap& fast, const Bitmap& plain) {
    Comparison out;
    out.max_difference = fixtures::max_difference(fast, plain);
    out.pixels = static_cast<long long>(fast.width()) * fast.height();
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            out.pixels_differing += fast.at(x, y) == plain.at(x, y) ? 0 : 1;
    return out;
}

// A closed line that crosses itself twice (a figure eight with a loop at
// each end): its outlines cross inside rows, which only the walk can unite.
movie::ShapeGeometry crossing_line(double width) {
    movie::ShapeGeometry geometry;
    movie::ShapeLayer& layer = geometry.layers.emplace_back();
    layer.lines = {{width, fixtures::rgb(20, 40, 160)}};
    fixtures::PathBuilder p(layer);
    p.move(10, 10).styles(0, 0, 1).line(90, 70).curve(120, 40, 90, 10).line(10, 70);
    p.curve(-20, 40, 10, 10);
    return geometry;
}

struct Shape {
    const char* name;
    std::function<movie::ShapeGeometry()> make;
};

struct Placement {
    const char* name;
    Matrix matrix;
};

TEST(RenderStrokeMethod, ShortCutsDrawEveryStrokeFixtureAsThePlainWalk) {
    const Shape shapes[] = {
        {"hairline", [] { return fixtures::zigzag_line(0.2); }},
        {"thin", [] { return fixtures::zigzag_line(1); }},
        {"medium", [] { return fixtures::zigzag_line(5); }},
        {"thick", [] { return fixtures::zigzag_line(8); }},
        {"wide", [] { return fixtures::zigzag_line(24); }},
        {"crossing", [] { return crossing_line(6); }},
        {"crossing_thin", [] { return crossing_line(1.5); }},
    };
    // Off whole pixels, scaled up and down, turned, and partly past the
    // target's sides (edges cut at the clip).
    const Placement placements[] = {
        {"offset", {1, 0, 0, 1, 0.3, 0.2}},
        {"enlarged", {2.2, 0, 0, 2.2, 5.5, 3.25}},
        {"reduced", {0.3, 0, 0, 0.3, 10.1, 10.7}},
        {"turned", {1.2, 0.7, -0.5, 0.9, 60.25, 5.5}},
        {"past_the_sides", {2.5, 0, 0, 2.5, -60.4, -40.6}},
    };
    ColorTransform translucent;
    translucent.mult[3] = 0.5;
    const ColorTransform colors[] = {ColorTransform{}, translucent};

    for (Shape const& shape : shapes) {
        auto const geometry = shape.make();
        for (Placement const& placement : placements) {
            for (std::size_t c = 0; c < std::size(colors); ++c) {
                Bitmap fast(240, 180), plain(240, 180);
                for (Bitmap* bitmap : {&fast, &plain}) {
                    bitmap->fill(premultiplied(250, 245, 235, 255));
                    Rasterizer rasterizer;
                    if (bitmap == &plain)
                        rasterizer.set_stroke_method(StrokeMethod::Plain);
                    // Kept flattenings unite their strokes.
                    FlattenCache cache;
                    draw_shape(geometry, placement.matrix, colors[c], *bitmap, rasterizer, &cache);
                }
                Comparison const d = compare(fast, plain);
                EXPECT_TRUE(d.close())
                    << shape.name << " " << placement.name << (c ? " translucent" : " opaque")
                    << ": " << d.pixels_differing << " pixels differ, by up to "
                    << d.max_difference;
            }
        }
    }
}

// The screens as davizo-headless plays them: title frames 1, 23, 50 and 76,
// the prompt with "100" typed, a moment of play and the results.
class Screens {
  public:
    explicit Screens(std::shared_ptr<const movie::Movie> movie)
        : m_movie(movie), m_runner(movie, headless::RunnerOptions{1, {}}) {}

    bool advance_to(int frame) {
        for (int ticks = 0; stage().root_instance().frame < frame && ticks < 200; ++ticks)
            stage().frame_tick();
        return stage().root_instance().frame == frame;
    }
    bool run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        bool const ok = m_runner.run(in, out, err) == 0;
        EXPECT_TRUE(ok) << err.str();
        return ok;
    }
    stage::Stage& stage() { return m_runner.stage(); }

    // The screen as it stands, drawn whole at size x size by `drawer`.
    Bitmap draw(picture::FrameDrawer& drawer, int size) {
        drawer.draw(stage(), size, size, picture::Redraw::Always);
        return drawer.picture();
    }

  private:
    std::shared_ptr<const movie::Movie> m_movie;
    headless::Runner m_runner;
};

TEST(RenderStrokeMethod, ShortCutsDrawTheGameScreensAsThePlainWalk) {
    auto bytes = host::find_resource("MOVIE");
    if (!bytes)
        GTEST_SKIP() << "this build embeds no movie";
    auto loaded = movie::load_movie_bytes(*bytes);
    ASSERT_FALSE(loaded.is_error()) << loaded.error().describe();
    std::shared_ptr<const movie::Movie> movie = loaded.release_value();
    Screens screens(movie);

    picture::FrameDrawer fast(*movie), plain(*movie);
    plain.set_stroke_method(StrokeMethod::Plain);
    int compared = 0;
    auto check = [&](const std::string& name) {
        for (int size : {400, 800}) {
            Comparison const d = compare(screens.draw(fast, size), screens.draw(plain, size));
            EXPECT_TRUE(d.close()) << name << " at " << size << ": " << d.pixels_differing
                                   << " pixels differ, by up to " << d.max_difference;
        }
        ++compared;
    };
    for (int frame : {1, 23, 50, 76}) {
        ASSERT_TRUE(screens.advance_to(frame)) << frame;
        check("title frame " + std::to_string(frame));
    }
    ASSERT_TRUE(screens.run("click 372.45 319.5\nclick 250 140\ntext 100\ntick 1\n"));
    check("prompt");
    ASSERT_TRUE(screens.run("click 440.85 249.35\ntick 20\n"));
    check("play");
    for (int ticks = 0; screens.stage().root_instance().frame != 80 && ticks < 100 * 40; ++ticks)
        screens.stage().frame_tick();
    ASSERT_EQ(screens.stage().root_instance().frame, 80);
    screens.stage().frame_tick();
    check("results");
    EXPECT_EQ(compared, 7);
}

} // namespace
