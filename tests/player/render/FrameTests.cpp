// The frame as a whole: the "ShowAll" mapping and its inverse for the
// pointer, the draw list's order and kinds, the format's transforms in
// pixels, and PNG output.

#include "Fixtures.h"

#include "player/image/PngWriter.h"
#include "player/render/DrawList.h"
#include "player/render/DrawShape.h"
#include "player/render/ShowAll.h"
#include "testing/PngReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

using namespace image;
using support::decode_png;
using support::read_png;
using namespace raster;
using namespace render;
using fixtures::PathBuilder;
using fixtures::rgb;
using movie::ColorTransform;
using movie::from_swf;
using movie::Matrix;
using movie::Point;

namespace {

movie::ShapeGeometry square(double size, swf::Rgba color) {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{color}};
    PathBuilder(layer)
        .move(0, 0)
        .styles(0, 1)
        .line(size, 0)
        .line(size, size)
        .line(0, size)
        .line(0, 0);
    return geometry;
}

} // namespace

TEST(RenderFrame, ShowAllFitsTheStageAndCentresIt) {
    struct Case {
        int width, height;
        double scale, x, y;
    };
    for (auto const& c : {Case{400, 400, 400.0 / 550, 0, (400 - 400 * 400.0 / 550) / 2},
                          Case{550, 400, 1, 0, 0}, Case{1100, 400, 1, 275, 0},
                          Case{800, 800, 800.0 / 550, 0, (800 - 400 * 800.0 / 550) / 2}}) {
        Matrix const m = show_all(c.width, c.height);
        EXPECT_DOUBLE_EQ(m.a, c.scale);
        EXPECT_DOUBLE_EQ(m.d, c.scale);
        EXPECT_DOUBLE_EQ(m.tx, c.x);
        EXPECT_DOUBLE_EQ(m.ty, c.y);
        // The pointer maps back to the stage point under it.
        Point const stage{123.45, 67.8};
        Point const back = view_to_stage(m.apply(stage), c.width, c.height);
        EXPECT_NEAR(back.x, stage.x, 1e-9);
        EXPECT_NEAR(back.y, stage.y, 1e-9);
    }
    // In the 400 x 400 control the stage's bottom right corner is the view's
    // (400, 345.45...).
    Point const corner = show_all(400, 400).apply({550, 400});
    EXPECT_DOUBLE_EQ(corner.x, 400);
    EXPECT_NEAR(corner.y, 200 + 400 * 400.0 / 550 / 2, 1e-9);
    EXPECT_EQ(show_all(0, 400).a, 0);
}

TEST(RenderFrame, FormatTransformsInPixels) {
    swf::Matrix stored;
    stored.has_scale = true;
    stored.scale_x = 77635; // 1.18462
    stored.scale_y = 65536;
    stored.has_rotate = true;
    stored.rotate_skew0 = 32768;  // b = 0.5
    stored.rotate_skew1 = -65536; // c = -1
    stored.translate_x = 240;     // 12 px
    stored.translate_y = -20;
    Matrix const m = from_swf(stored);
    Point const p = m.apply({10, 20});
    EXPECT_NEAR(p.x, 1.18462 * 10 - 20 + 12, 1e-4);
    EXPECT_NEAR(p.y, 0.5 * 10 + 20 - 1, 1e-9);
    // Composition maps through the inner matrix first.
    Matrix const parent = Matrix::translation(100, 0) * Matrix::scale(2, 2);
    EXPECT_EQ(parent.apply({1, 1}), (Point{102, 2}));

    swf::ColorTransform cx;
    cx.has_mult = true;
    cx.mult_a = 0;
    cx.has_add = true;
    cx.add_r = 10;
    ColorTransform const t = from_swf(cx);
    EXPECT_TRUE(t.hides_everything());
    EXPECT_EQ(t.apply(rgb(250, 0, 0)).r, 255);
    EXPECT_EQ(from_swf(swf::ColorTransform{}), ColorTransform{});
}

TEST(RenderFrame, DrawListDrawsInOrderOverTheBackground) {
    auto const red = square(20, rgb(255, 0, 0));
    auto const blue = square(20, rgb(0, 0, 255));
    swf::DefineMorphShape morph;
    morph.fills.push_back({swf::FillStyle::kSolid, rgb(0, 255, 0), rgb(0, 255, 0)});
    swf::StyleChange start;
    start.fill_style1 = 1;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    morph.start_edges = {start, swf::StraightEdge{100, 0}, swf::StraightEdge{0, 100},
                         swf::StraightEdge{-100, 0}, swf::StraightEdge{0, -100}};
    morph.end_edges = {swf::StraightEdge{200, 0}, swf::StraightEdge{0, 200},
                       swf::StraightEdge{-200, 0}, swf::StraightEdge{0, -200}};

    std::vector<DrawItem> items(4);
    items[0].content = ShapeItem{&red};
    items[1].content = ShapeItem{&blue};
    items[1].matrix = Matrix::translation(10, 0);
    items[2].content = MorphShapeItem{&morph, 65535}; // 10 x 10
    items[2].matrix = Matrix::translation(25, 25);
    items[3].content = ShapeItem{&red};
    items[3].matrix = Matrix::translation(0, 30);
    items[3].color.mult = {1, 1, 1, 0}; // hidden

    Bitmap bitmap(40, 40);
    Renderer renderer;
    renderer.draw_frame(rgb(242, 255, 255), items, bitmap);
    EXPECT_EQ(bitmap.at(5, 5), premultiplied(255, 0, 0, 255));
    EXPECT_EQ(bitmap.at(15, 5), premultiplied(0, 0, 255, 255)) << "later items cover earlier ones";
    EXPECT_EQ(bitmap.at(33, 33), premultiplied(0, 255, 0, 255)) << "the morph at its end ratio";
    EXPECT_EQ(bitmap.at(36, 36), premultiplied(242, 255, 255, 255));
    EXPECT_EQ(bitmap.at(5, 35), premultiplied(242, 255, 255, 255)) << "alpha 0 draws nothing";
}

TEST(RenderFrame, PngBytesAreDeterministicAndReadBack) {
    auto const geometry = fixtures::mosaic();
    Bitmap bitmap(60, 40);
    bitmap.fill(premultiplied(10, 20, 30, 255));
    Rasterizer rasterizer;
    ColorTransform half;
    half.mult[3] = 0.5;
    draw_shape(geometry, Matrix::scale(0.5, 0.5), half, bitmap, rasterizer);
    bitmap.at(59, 39) = premultiplied(255, 255, 255, 0); // a transparent pixel too

    auto const first = encode_png(bitmap);
    auto const second = encode_png(bitmap);
    ASSERT_FALSE(first.is_error());
    EXPECT_EQ(first.value(), second.value());
    auto const decoded = decode_png(first.value());
    ASSERT_FALSE(decoded.is_error());
    // Opaque pixels come back exactly.
    EXPECT_EQ(fixtures::max_difference(decoded.value(),
                                       [&] {
                                           Bitmap opaque = bitmap;
                                           opaque.at(59, 39) = decoded.value().at(59, 39);
                                           return opaque;
                                       }()),
              0);
}

TEST(RenderFrame, BadPngInputIsAnErrorNotACrash) {
    Bitmap bitmap(4, 4);
    bitmap.fill(premultiplied(1, 2, 3, 255));
    auto bytes = encode_png(bitmap).value();
    EXPECT_TRUE(decode_png({}).is_error());
    EXPECT_TRUE(decode_png({'n', 'o', 't', ' ', 'p', 'n', 'g', '!', 0}).is_error());
    for (std::size_t keep :
         {std::size_t(8), std::size_t(20), bytes.size() / 2, bytes.size() - 13}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_TRUE(decode_png(cut).is_error()) << keep;
    }
    EXPECT_TRUE(encode_png(Bitmap{}).is_error());
    EXPECT_TRUE(write_png(bitmap, "/nonexistent-dir/x.png").is_error());
}

// A picture written where one was holds the new picture, and a link to a
// picture is written through: the link stays, its target changes.
TEST(RenderFrame, APictureWrittenOverAnotherReplacesItAndALinkIsWrittenThrough) {
    namespace fs = std::filesystem;
    fs::path const dir = fs::temp_directory_path() / "davizo-render-picture-over-another";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Bitmap red(3, 2), blue(5, 4);
    red.fill(premultiplied(255, 0, 0, 255));
    blue.fill(premultiplied(0, 0, 255, 255));
    std::string const picture = (dir / "shot.png").string();
    std::string const link = (dir / "link.png").string();
    auto read_back = [](const std::string& path) {
        auto read = read_png(path);
        return read.is_error() ? Bitmap{} : read.release_value();
    };

    ASSERT_FALSE(write_png(red, picture).is_error());
    ASSERT_FALSE(write_png(blue, picture).is_error());
    EXPECT_EQ(read_back(picture).width(), 5);
    EXPECT_EQ(fixtures::max_difference(read_back(picture), blue), 0);

    // Where the system makes links (the Windows build's runtime makes none).
    std::error_code no_links;
    fs::create_symlink("shot.png", link, no_links);
    if (!no_links) {
        ASSERT_FALSE(write_png(red, link).is_error());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fixtures::max_difference(read_back(picture), red), 0);
    }
    fs::remove_all(dir);
}

TEST(RenderFrame, AShapeKeptButNotDrawnKeepsItsFlatteningForTheNextFrame) {
    // A picture redrawn only in a box leaves the shapes outside it undrawn:
    // kept, they must not be flattened again when a later box reaches them.
    auto const geometry = fixtures::ellipse();
    FlattenCache cache;
    FlatShape const* first = &cache.flattened(geometry, Matrix::scale(2, 2), 0.05);
    cache.end_frame();
    cache.keep(geometry, Matrix::scale(2, 2) * Matrix::translation(9, 1));
    cache.keep(geometry, Matrix::scale(3, 3)); // never flattened: nothing kept
    cache.end_frame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(&cache.flattened(geometry, Matrix::scale(2, 2), 0.05), first);
    cache.end_frame();
    cache.end_frame(); // neither drawn nor kept
    EXPECT_EQ(cache.size(), 0u);
}

// A PNG of one IHDR with the given fields and one IDAT of `rows` (each
// with its filter byte) packed by zlib, its checksums right, so only its
// content can be wrong.
std::vector<uint8_t> png_of(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour,
                            uint8_t interlace, const std::vector<uint8_t>& rows, bool pack = true) {
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto chunk = [&](std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
        put32(out, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {depth, colour, 0, 0, interlace});
    std::vector<uint8_t> packed = rows;
    if (pack) {
        uLongf size = compressBound(static_cast<uLong>(rows.size()));
        packed.resize(size);
        compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
        packed.resize(size);
    }
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

TEST(RenderFrame, PngsOfOtherLayoutsReadAndDamagedContentIsAnError) {
    // Grey, grey with alpha and RGB, 2 x 1, with the Up, Average and Paeth
    // filters over an implied zero row: each reads back as its colours.
    auto grey = decode_png(png_of(2, 1, 8, 0, 0, {0, 10, 200}));
    ASSERT_FALSE(grey.is_error()) << grey.error().reason;
    EXPECT_EQ(grey.value().at(1, 0), premultiplied(200, 200, 200, 255));
    auto grey_alpha = decode_png(png_of(2, 1, 8, 4, 0, {2, 50, 255, 60, 255}));
    ASSERT_FALSE(grey_alpha.is_error()) << grey_alpha.error().reason;
    EXPECT_EQ(grey_alpha.value().at(1, 0), premultiplied(60, 60, 60, 255));
    // Average: each byte plus half its left neighbour; Paeth over a zero row is Sub.
    auto rgb = decode_png(png_of(2, 1, 8, 2, 0, {3, 10, 20, 30, 5, 10, 15}));
    ASSERT_FALSE(rgb.is_error()) << rgb.error().reason;
    EXPECT_EQ(rgb.value().at(1, 0), premultiplied(10, 20, 30, 255));
    auto paeth = decode_png(png_of(2, 1, 8, 2, 0, {4, 10, 20, 30, 5, 10, 15}));
    ASSERT_FALSE(paeth.is_error()) << paeth.error().reason;
    EXPECT_EQ(paeth.value().at(1, 0), premultiplied(15, 30, 45, 255));

    struct Damaged {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> row{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const Damaged cases[] = {
        {"no width", png_of(0, 1, 8, 6, 0, row)},
        {"wider than any bitmap", png_of(1u << 30, 1, 8, 6, 0, row)},
        {"16 bits a channel", png_of(2, 1, 16, 6, 0, row)},
        {"a palette", png_of(2, 1, 8, 3, 0, row)},
        {"an unknown colour type", png_of(2, 1, 8, 7, 0, row)},
        {"interlaced", png_of(2, 1, 8, 6, 1, row)},
        {"an unknown row filter", png_of(2, 1, 8, 6, 0, {5, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"fewer pixels than the size", png_of(2, 2, 8, 6, 0, row)},
        {"more pixels than the size", png_of(1, 1, 8, 6, 0, row)},
        {"pixel data that is not zlib", png_of(2, 1, 8, 6, 0, row, false)},
    };
    for (const Damaged& c : cases)
        EXPECT_TRUE(decode_png(c.bytes).is_error()) << c.what;
}

TEST(RenderFrame, FlatteningIsKeptPerScaleAndForgottenWhenUnused) {
    auto const geometry = fixtures::ellipse();
    FlattenCache cache;
    FlatShape const* first = &cache.flattened(geometry, Matrix::translation(3, 4), 0.05);
    // Moving the shape keeps its flattening; scaling it does not.
    EXPECT_EQ(&cache.flattened(geometry, Matrix::translation(50, -7), 0.05), first);
    cache.flattened(geometry, Matrix::scale(2, 2), 0.05);
    EXPECT_EQ(cache.size(), 2u);
    cache.end_frame(); // both used in this frame: kept
    EXPECT_EQ(cache.size(), 2u);
    cache.flattened(geometry, Matrix::scale(2, 2), 0.05);
    cache.end_frame(); // only the scaled one was drawn
    EXPECT_EQ(cache.size(), 1u);

    // Through the renderer, a cached shape draws exactly as an uncached one,
    // its fills and its strokes (kept outlines) alike, also after it was
    // placed off the target and came back.
    auto const line = fixtures::zigzag_line(3);
    for (auto const* shape : {&geometry, &line}) {
        Renderer renderer;
        Bitmap cached(160, 90), direct(160, 90);
        DrawItem item;
        item.content = ShapeItem{shape};
        for (double x : {0.0, 10.25, -400.0, 10.25, 3.5}) {
            item.matrix = Matrix{1.1, 0, 0, 1.1, x, 2.5};
            renderer.draw_frame(rgb(255, 255, 255), std::span(&item, 1), cached);
            direct.fill(premultiplied(255, 255, 255, 255));
            Rasterizer rasterizer;
            draw_shape(*shape, item.matrix, {}, direct, rasterizer);
            EXPECT_EQ(fixtures::max_difference(cached, direct), 0) << x;
        }
    }
}
