// What `cmake --install` puts where a Linux desktop finds it.

#include "InstalledGame.h"

#include "platform/ui/MainIcon.h"
#include "testing/PngReader.h"

#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e_install = InstalledGame;

// Works on the installed files alone: the fixture has already run the installation, so neither an
// X server nor a running game is needed.
TEST_F(e2e_install, PutsTheGameItsDesktopEntryAndIconWhereTheDesktopFindsThem) {
    fs::path const prefix = installation().prefix;
    EXPECT_TRUE(fs::is_regular_file(prefix / "games" / "davizo"));
    // Masking with owner_exec leaves none exactly when the owner may not run the file.
    EXPECT_NE(fs::status(prefix / "games" / "davizo").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    std::string const entry = read_text(prefix / "share" / "applications" / "davizo.desktop");
    // The newline added to each line pins its end, so `Exec=davizo` followed by arguments would
    // not count as found.
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=davizo", "Exec=davizo",
                             "Icon=davizo", "Categories=Game;"})
        EXPECT_NE(entry.find(std::string(line) + "\n"), std::string::npos) << line;

    auto icon = support::read_png(
        (prefix / "share" / "icons" / "hicolor" / "32x32" / "apps" / "davizo.png").string());
    // The fatal checks come before the loops: value() needs a successful read, and the size keeps
    // every x and y inside the picture.
    ASSERT_FALSE(icon.is_error()) << icon.error().reason;
    ASSERT_EQ(icon.value().width(), 32);
    ASSERT_EQ(icon.value().height(), 32);
    ui::Image const expected = ui::main_icon();
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ui::Rgba const e = expected.at(x, y);
            raster::Pixel const p = icon.value().at(x, y);
            // Alpha must agree everywhere, colour only where the expected pixel is not fully
            // transparent. With alpha 0 on both sides any colours count 0; with alpha 255 on both
            // and only red unequal, the pixel counts 1.
            differing += e.a != p.a || (e.a != 0 && (e.r != p.r || e.g != p.g || e.b != p.b));
        }
    EXPECT_EQ(differing, 0) << "the window's MAINICON";
}

// HiDPI menus and software centres take the larger sizes: the same picture,
// each icon pixel a square block, so they look as sharp as the window's.
TEST_F(e2e_install, LargerIconsAreTheWindowIconInWholeBlocks) {
    ui::Image const expected = ui::main_icon();
    for (int side : {64, 128, 256}) {
        SCOPED_TRACE(side);
        std::string const size = std::to_string(side) + "x" + std::to_string(side);
        auto icon = support::read_png(
            (installation().prefix / "share" / "icons" / "hicolor" / size / "apps" / "davizo.png")
                .string());
        ASSERT_FALSE(icon.is_error()) << icon.error().reason;
        ASSERT_EQ(icon.value().width(), side);
        ASSERT_EQ(icon.value().height(), side);
        // Whole pixels per icon pixel: were kIconSize 32, side 128 would give a block of 4.
        int const block = side / ui::kIconSize;
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Integer division maps a whole block to one icon pixel: with a block of 4, (7, 2)
                // is compared with (1, 0), as is every x from 4 to 7 with y from 0 to 3.
                ui::Rgba const e = expected.at(x / block, y / block);
                raster::Pixel const p = icon.value().at(x, y);
                differing += e.a != p.a || (e.a != 0 && (e.r != p.r || e.g != p.g || e.b != p.b));
            }
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
} // namespace e2e
