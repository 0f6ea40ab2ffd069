// What `cmake --install` puts where a Linux desktop finds it.

#include "InstalledGame.h"

#include "platform/ui/MainIcon.h"
#include "player/render/PngWriter.h"

#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e_install = InstalledGame;

TEST_F(e2e_install, PutsTheGameItsDesktopEntryAndIconWhereTheDesktopFindsThem) {
    fs::path const prefix = installation().prefix;
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "davizo"));
    EXPECT_NE(fs::status(prefix / "bin" / "davizo").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    std::string const entry = read_text(prefix / "share" / "applications" / "davizo.desktop");
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=davizo", "Exec=davizo",
                             "Icon=davizo", "Categories=Game;"})
        EXPECT_NE(entry.find(std::string(line) + "\n"), std::string::npos) << line;

    auto icon = render::read_png(
        (prefix / "share" / "icons" / "hicolor" / "32x32" / "apps" / "davizo.png").string());
    ASSERT_FALSE(icon.is_error()) << icon.error().reason;
    ASSERT_EQ(icon.value().width(), 32);
    ASSERT_EQ(icon.value().height(), 32);
    ui::Image const expected = ui::main_icon();
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ui::Rgba const e = expected.at(x, y);
            render::Pixel const p = icon.value().at(x, y);
            differing += e.a != p.a || (e.a != 0 && (e.r != p.r || e.g != p.g || e.b != p.b));
        }
    EXPECT_EQ(differing, 0) << "the window's MAINICON";
}

} // namespace
} // namespace e2e
