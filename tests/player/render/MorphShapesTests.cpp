// Morph shapes kept across frames: a looping morph finds its ratios again,
// what is kept stays bounded, and a new morph at an old address is drawn as
// itself.

#include "Fixtures.h"

#include "player/render/DrawList.h"
#include "player/render/MorphShapes.h"

#include <gtest/gtest.h>

using namespace raster;
using namespace render;
using fixtures::rgb;
using movie::Matrix;

namespace {

// A square growing from `from` to `to` pixels a side, in `color`.
swf::DefineMorphShape growing_square(uint16_t id, int from, int to, swf::Rgba color) {
    swf::DefineMorphShape morph;
    morph.id = id;
    morph.fills.push_back({swf::FillStyle::kSolid, color, color});
    swf::StyleChange start;
    start.fill_style1 = 1;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    int const a = from * 20;
    int const b = to * 20;
    morph.start_edges = {start, swf::StraightEdge{a, 0}, swf::StraightEdge{0, a},
                         swf::StraightEdge{-a, 0}, swf::StraightEdge{0, -a}};
    morph.end_edges = {swf::StraightEdge{b, 0}, swf::StraightEdge{0, b}, swf::StraightEdge{-b, 0},
                       swf::StraightEdge{0, -b}};
    return morph;
}

} // namespace

TEST(MorphShapes, ALoopingMorphFindsItsRatiosAgainUntilTheyGoIdle) {
    auto const morph = growing_square(7, 10, 20, rgb(0, 128, 0));
    MorphShapes shapes;
    const movie::ShapeGeometry* first = shapes.at(morph, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(movie::outline_bounds(*first).xmax, 10);
    // A loop of ten ratios, many times over: each ratio is decoded once.
    for (int frame = 0; frame < 100; ++frame) {
        auto const ratio = static_cast<uint16_t>((frame % 10) * 6553);
        const movie::ShapeGeometry* shape = shapes.at(morph, ratio);
        if (ratio == 0) {
            EXPECT_EQ(shape, first) << "frame " << frame;
        }
        shapes.end_frame();
    }
    EXPECT_EQ(shapes.size(), 10u);
    // Kept through a pause of the loop, gone once idle past the limit.
    for (unsigned frame = 0; frame < MorphShapes::kIdleFrames - 10; ++frame)
        shapes.end_frame();
    EXPECT_EQ(shapes.keep(morph, 0), first);
    for (unsigned frame = 0; frame <= MorphShapes::kIdleFrames + 1; ++frame)
        shapes.end_frame();
    EXPECT_EQ(shapes.size(), 0u);
    EXPECT_EQ(shapes.keep(morph, 0), nullptr);
}

TEST(MorphShapes, WhatIsKeptStaysBoundedHoweverManyRatiosAMovieShows) {
    auto const morph = growing_square(7, 10, 20, rgb(0, 128, 0));
    MorphShapes shapes;
    // A morph tweened through a new ratio every frame.
    for (uint16_t ratio = 0; ratio < 1000; ++ratio) {
        shapes.at(morph, ratio);
        shapes.end_frame();
        ASSERT_LE(shapes.size(), MorphShapes::kIdleLimit) << "ratio " << ratio;
    }
    // Many at once: what is drawn in the frame stays for it up to the
    // limit, the rest is left to the caller; the idle ones are cut back at
    // the frame's end.
    std::size_t const idle = shapes.size();
    std::size_t refused = 0;
    for (uint16_t ratio = 2000; ratio < 2500; ++ratio)
        refused += shapes.at(morph, ratio) == nullptr ? 1 : 0;
    EXPECT_EQ(shapes.size(), MorphShapes::kMaxShapes);
    EXPECT_EQ(refused, 500 - (MorphShapes::kMaxShapes - idle));
    shapes.end_frame();
    shapes.end_frame();
    EXPECT_LE(shapes.size(), MorphShapes::kIdleLimit);
}

TEST(MorphShapes, MorphsPastWhatIsKeptAreDrawnAllTheSame) {
    // More ratios in one frame than are kept: each square still drawn.
    auto const morph = growing_square(7, 1, 1, rgb(0, 0, 255));
    std::vector<DrawItem> items(MorphShapes::kMaxShapes + 20);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].content = MorphShapeItem{&morph, static_cast<uint16_t>(i)};
        items[i].matrix =
            Matrix::translation(static_cast<double>(i % 40) * 2, static_cast<double>(i / 40) * 2);
    }
    Renderer renderer;
    Bitmap bitmap(80, 20);
    renderer.draw_frame(rgb(255, 255, 255), items, bitmap);
    for (std::size_t i = 0; i < items.size(); ++i) {
        int const x = static_cast<int>(i % 40) * 2;
        int const y = static_cast<int>(i / 40) * 2;
        EXPECT_EQ(bitmap.at(x, y), premultiplied(0, 0, 255, 255)) << "square " << i;
    }
}

TEST(MorphShapes, ANewMorphAtAnOldAddressIsDrawnAsItself) {
    auto morph = growing_square(7, 10, 10, rgb(255, 0, 0));
    std::vector<DrawItem> items(1);
    items[0].content = MorphShapeItem{&morph, 0};

    Renderer renderer;
    Bitmap bitmap(30, 30);
    renderer.draw_frame(rgb(255, 255, 255), items, bitmap);
    EXPECT_EQ(bitmap.at(5, 5), premultiplied(255, 0, 0, 255));
    EXPECT_EQ(bitmap.at(15, 15), premultiplied(255, 255, 255, 255));

    // The same object now holds another morph (a movie loaded in the old
    // one's place): a larger blue square.
    morph = growing_square(8, 20, 20, rgb(0, 0, 255));
    renderer.draw_frame(rgb(255, 255, 255), items, bitmap);
    EXPECT_EQ(bitmap.at(5, 5), premultiplied(0, 0, 255, 255));
    EXPECT_EQ(bitmap.at(15, 15), premultiplied(0, 0, 255, 255));
}
