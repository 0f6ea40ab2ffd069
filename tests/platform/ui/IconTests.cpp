// "MAINICON": 32 x 32 in the 16-colour palette, a yellow 7 beside a blue
// and green globe struck by a yellow bolt.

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
    EXPECT_EQ(count_in(icon, kYellow, Rect{0, 12, 3, 6}), 0);
}

TEST(ui_icon, RawRgbaFileHoldsExactlyThePixels) {
    const char* build = std::getenv("DAVIZO_BUILD_DIR");
    std::string path = std::string(build ? build : ".") + "/ui_icon_test.rgba";
    ASSERT_TRUE(write_main_icon_rgba(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, main_icon().pixels);
    EXPECT_EQ(bytes.size(), 32u * 32u * 4u);
    std::remove(path.c_str());

    auto failed = write_main_icon_rgba("/nonexistent-directory/icon.rgba");
    ASSERT_TRUE(failed.is_error());
    EXPECT_NE(failed.error().reason.find("/nonexistent-directory/icon.rgba"), std::string::npos);
}

} // namespace
} // namespace ui
