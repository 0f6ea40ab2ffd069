// The 32-bit Windows build computes the pictures the Linux build does: the
// headless runners of both builds play the same script, and every shot of a
// deterministic screen (each title frame, the start screen, the prompt, the
// results) is the same file, byte for byte.
//
// Text fields draw with the faces the system's fonts give (GDI on Windows,
// FreeType on Linux), by design not the same pixels. The prompt is shot
// with its field still empty (only its frame, which the player draws, shows);
// on the results screen the fields' boxes are left out of the comparison and
// everything else must be equal, pixel for pixel.

#include "WineBuild.h"

#include "player/image/PngWriter.h"
#include "testing/PngReader.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTitleFrames = 75;
constexpr int kShotSide = 400;

// A box in stage pixels; shots show the stage under "ShowAll" in 400 x 400.
struct StageBox {
    double xmin, ymin, xmax, ymax;
};
// The results screen's text fields: the two stretched counts, the "miss"
// label and the rating.
const StageBox kResultsFields[] = {
    {34.0, 65.0, 249.0, 230.0},
    {301.0, 65.0, 510.0, 230.0},
    {111.5, 230.4, 155.5, 252.7},
    {75.0, 329.85, 472.0, 381.45},
};

bool in_boxes(int x, int y, const std::vector<StageBox>& boxes) {
    double const scale = kShotSide / 550.0;
    double const top = (kShotSide - 400 * scale) / 2;
    // A pixel of anti-aliased edge around each.
    for (const StageBox& b : boxes)
        if (x >= std::floor(b.xmin * scale) - 1 && x < std::ceil(b.xmax * scale) + 1 &&
            y >= std::floor(top + b.ymin * scale) - 1 && y < std::ceil(top + b.ymax * scale) + 1)
            return true;
    return false;
}

std::vector<char> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string script() {
    std::ostringstream out;
    for (int frame = 1; frame <= kTitleFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "title-%02d.png", frame);
        out << "shot " << name << "\ntick\n";
    }
    out << "until _root._currentframe == 76\n"
           "shot start.png\n"
           "click 372.45 319.5\n" // the start arrow
           "tick 2\n"
           "shot prompt.png\n"
           "click 250 140\n"
           "text 1\n"
           "click 440 250\n" // one plate, not shot at
           "until _root._currentframe == 80\n"
           "tick 30\n"
           "shot results.png\n";
    return out.str();
}

// Runs a headless runner in `directory`, which holds the script; its status.
int run_in(const fs::path& directory, const std::string& command) {
    return support::run({"sh", "-c", "cd '" + directory.string() + "' && exec " + command},
                        {{"WINEDEBUG", "-all"}})
        .status;
}

TEST(e2e_wine_shots, TheWindowsRunnersPicturesAreTheLinuxRunnersByteForByte) {
    ASSERT_NO_FATAL_FAILURE(require_wine_run());
    fs::path const build = windows_build();
    fs::path const root = wine_logs() / "shots";
    fs::path const linux_shots = root / "linux";
    fs::path const windows_shots = root / "windows";
    for (const fs::path& directory : {linux_shots, windows_shots}) {
        fs::remove_all(directory);
        fs::create_directories(directory);
        std::ofstream(directory / "screens.txt") << script();
    }
    ASSERT_EQ(
        run_in(linux_shots, std::string("'") + DAVIZO_HEADLESS + "' --seed 1 --script screens.txt"),
        0);
    fs::path const runner = build / "bin" / "davizo-headless.exe";
    ASSERT_EQ(run_in(windows_shots, "wine '" + runner.string() + "' --seed 1 --script screens.txt"),
              0);

    std::vector<std::string> whole{"start.png", "prompt.png"};
    for (int frame = 1; frame <= kTitleFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "title-%02d.png", frame);
        whole.emplace_back(name);
    }
    for (const std::string& name : whole) {
        auto const expected = file_bytes(linux_shots / name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_TRUE(file_bytes(windows_shots / name) == expected)
            << name << " differs: compare " << (windows_shots / name) << " with "
            << (linux_shots / name);
    }

    auto const linux_results = support::read_png((linux_shots / "results.png").string());
    auto const windows_results = support::read_png((windows_shots / "results.png").string());
    ASSERT_FALSE(linux_results.is_error() || windows_results.is_error());
    const raster::Bitmap& a = linux_results.value();
    const raster::Bitmap& b = windows_results.value();
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    std::vector<StageBox> const fields(std::begin(kResultsFields), std::end(kResultsFields));
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (in_boxes(x, y, fields))
                continue;
            ++compared;
            differing += !(a.at(x, y) == b.at(x, y));
        }
    EXPECT_EQ(differing, 0) << "pixels of the results screen outside its text fields";
    // The fields are a part of the screen, not all of it.
    EXPECT_GT(compared, a.width() * a.height() / 2);
}

} // namespace
} // namespace e2e
