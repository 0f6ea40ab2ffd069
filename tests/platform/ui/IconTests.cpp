// "MAINICON": 32 x 32 in the 16-colour palette, a yellow 7 beside a blue
// and green globe struck by a yellow bolt.

#include "platform/ui/IconFile.h"
#include "platform/ui/MainIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace ui {
namespace {

constexpr Rgba kYellow{0xFF, 0xFF, 0x00, 0xFF};
constexpr Rgba kBlue{0x00, 0x00, 0xFF, 0xFF};
constexpr Rgba kGreen{0x00, 0x80, 0x00, 0xFF};

// Counts exact matches, alpha included, in a region whose right and bottom edges are exclusive.
// The region must lie within the icon.
int count_in(const Image& icon, Rgba colour, Rect region) {
    int n = 0;
    for (int y = region.y; y < region.bottom(); ++y) {
        for (int x = region.x; x < region.right(); ++x)
            n += icon.at(x, y) == colour;
    }
    return n;
}

TEST(ui_icon, Is32By32InAtMost16PaletteColours) {
    Image icon = main_icon();
    ASSERT_EQ(icon.size, (Size{32, 32}));
    ASSERT_TRUE(check_image(icon));
    std::set<std::tuple<int, int, int, int>> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            Rgba p = icon.at(x, y);
            colours.insert({p.r, p.g, p.b, p.a});
            // An opaque pixel must be a palette entry. A clear one must equal `kTransparent` in
            // full, so that no stray colour hides behind zero alpha and adds to the count below.
            if (p.a != 0)
                EXPECT_NE(std::find(kClassicPalette.begin(), kClassicPalette.end(), p),
                          kClassicPalette.end())
                    << "pixel " << x << "," << y << " is off the palette";
            else
                EXPECT_EQ(p, kTransparent);
        }
    }
    EXPECT_LE(colours.size(), 16u); // the transparent mask counted as a colour too
    EXPECT_GT(count_in(icon, kTransparent, Rect{0, 0, 32, 32}), 0);
}

TEST(ui_icon, SevenIsYellowOnTheLeftGlobeBlueAndGreenOnTheRightBoltAbove) {
    Image icon = main_icon();
    // The regions are in icon pixels and do not overlap: columns 0 to 11 for the numeral, and on
    // the right rows 0 to 9 for the bolt and rows 11 to 27 for the globe. The counts are lower
    // bounds, which leave room for small changes to the drawing, except where a colour must be
    // absent.
    Rect left_third{0, 0, 12, 32};
    Rect globe{14, 11, 17, 17};
    Rect above_globe{17, 0, 15, 10};

    EXPECT_GE(count_in(icon, kYellow, left_third), 80); // a large numeral
    EXPECT_EQ(count_in(icon, kBlue, left_third), 0);
    EXPECT_EQ(count_in(icon, kGreen, left_third), 0);
    EXPECT_GE(count_in(icon, kBlue, globe), 60);
    EXPECT_GE(count_in(icon, kGreen, globe), 25);
    EXPECT_GE(count_in(icon, kYellow, above_globe), 10);
    // The bolt reaches into the globe: yellow among the blue.
    EXPECT_GE(count_in(icon, kYellow, globe), 5);
    // The numeral reads as a 7: a full-width bar on top, an empty lower left corner.
    EXPECT_GE(count_in(icon, kYellow, Rect{1, 4, 11, 4}), 40);
    // The bar's region above holds 11 * 4 = 44 pixels, of which 40 must be yellow. This corner
    // beside the stem must have none.
    EXPECT_EQ(count_in(icon, kYellow, Rect{0, 12, 3, 6}), 0);
}

TEST(ui_icon, RawRgbaFileHoldsExactlyThePixels) {
    // The file goes to the build directory when the variable is set, otherwise to the current one,
    // and is removed once it has been read.
    const char* build = std::getenv("DAVIZO_BUILD_DIR");
    std::string path = std::string(build ? build : ".") + "/ui_icon_test.rgba";
    ASSERT_TRUE(write_main_icon_rgba(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The file has no header: its bytes are the pixel buffer itself, four to a pixel.
    EXPECT_EQ(bytes, main_icon().pixels);
    EXPECT_EQ(bytes.size(), 32u * 32u * 4u);
    std::remove(path.c_str());

    // The error has to name the path, so that a failed write can be traced to its file.
    auto failed = write_main_icon_rgba("/nonexistent-directory/icon.rgba");
    ASSERT_TRUE(failed.is_error());
    EXPECT_NE(failed.error().reason.find("/nonexistent-directory/icon.rgba"), std::string::npos);
}

// Low byte first, as icon files store numbers: the bytes 16 and 1 read as 16 + 256 = 272. `at`
// throws when the offset is past the end, so a truncated file fails the test instead of reading
// stray memory.
unsigned read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8;
}

// The low half comes first here too.
unsigned read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

// The icon file the Windows build embeds, read back the way the system
// reads it: the directory entry, the 4-bit rows bottom up through the
// palette, and the mask that makes pixels transparent.
TEST(ui_icon, IconFileHoldsTheSamePictureIn16ColoursWithItsMask) {
    Image const icon = main_icon();
    auto encoded = encode_classic_ico(icon);
    ASSERT_FALSE(encoded.is_error()) << encoded.error().reason;
    const std::vector<std::uint8_t>& ico = encoded.value();
    // In order: 6 bytes of file header and 16 of directory entry, the 40-byte bitmap header, 16
    // palette entries of 4 bytes, 32 rows of 16 bytes of colour, and 32 rows of 4 bytes of mask,
    // 766 in all.
    ASSERT_EQ(ico.size(), 22u + 40u + 64u + 512u + 128u);
    EXPECT_EQ(read16(ico, 2), 1u) << "an icon";
    EXPECT_EQ(read16(ico, 4), 1u) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "colours";
    EXPECT_EQ(read16(ico, 12), 4u) << "bits a pixel";
    EXPECT_EQ(read32(ico, 14), ico.size() - 22);
    // The later offsets build on the one stored in the directory entry, so a wrong entry shows up
    // as wrong pixels.
    std::size_t const image = read32(ico, 18);
    // The bitmap header gives twice the icon's height, because the colour rows and the mask rows
    // are counted together.
    EXPECT_EQ(read32(ico, image + 8), 64u) << "colour and mask rows";
    std::size_t const palette = image + 40;
    std::size_t const colours = palette + 64;
    std::size_t const mask = colours + 512;
    int opaque = 0;
    for (int y = 0; y < kIconSize; ++y) {
        int const row = kIconSize - 1 - y; // bottom up
        for (int x = 0; x < kIconSize; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2 in its row.
            unsigned const pair = ico[colours + row * 16 + x / 2];
            unsigned const index = x % 2 == 0 ? pair >> 4 : pair & 0xF;
            // The mask has one bit a pixel, highest bit first: x = 10 is bit 0x20 of byte 1 in its
            // row. A set bit means transparent.
            bool const transparent = (ico[mask + row * 4 + x / 8] & (0x80 >> (x % 8))) != 0;
            Rgba const expected = icon.at(x, y);
            ASSERT_EQ(transparent, expected.a == 0) << x << "," << y;
            // The colour stored under a masked pixel is not compared.
            if (transparent)
                continue;
            ++opaque;
            // Palette entries are stored blue, green, red and an unused byte, hence the reversed
            // offsets.
            Rgba const shown{ico[palette + index * 4 + 2], ico[palette + index * 4 + 1],
                             ico[palette + index * 4], 0xFF};
            ASSERT_EQ(shown, expected) << x << "," << y;
        }
    }
    // Keeps the loop from passing on an icon that is all mask, where no colour would have been
    // compared.
    EXPECT_GT(opaque, 200);
}

TEST(ui_icon, IconFileRefusesColoursOutsideThePaletteAndOtherSizes) {
    Image icon = main_icon();
    // One opaque pixel off the palette is enough for a refusal, and the reason must give its
    // position as "3,4".
    icon.set(3, 4, Rgba{0x12, 0x34, 0x56, 0xFF});
    auto refused = encode_classic_ico(icon);
    ASSERT_TRUE(refused.is_error());
    EXPECT_NE(refused.error().reason.find("3,4"), std::string::npos) << refused.error().reason;
    EXPECT_TRUE(encode_classic_ico(Image::filled({16, 16}, kYellow)).is_error());
    // The size is right but the buffer is empty, so the size alone must not be relied on before
    // pixels are read.
    EXPECT_TRUE(encode_classic_ico(Image{{32, 32}, {}}).is_error()) << "no pixels for its size";
}

} // namespace
} // namespace ui
