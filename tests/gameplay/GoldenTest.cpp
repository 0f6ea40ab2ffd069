// The screens as drawn, against the golden images in tests/golden/.
//
// scripts/screenshots.sh plays one fixed game in davizo-headless (fixed
// seed and script) and shoots the title at frames 1, 23 and 50, the start
// screen (frame 76), the prompt with a count typed, the play screen with a
// plate in flight under the crosshair, and the results. This test runs that
// script into a scratch directory and compares every picture with its
// golden image: each channel of each pixel within kTolerance levels (room
// for rounding in a different FreeType or compiler, not for a changed
// picture).
//
// After an intended change of a picture, regenerate the golden images with
//   DAVIZO_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R gameplay_tests.GameplayGolden
// (or scripts/screenshots.sh --build BUILD, which also refreshes
// docs/screens/), look at them, and commit them.

#include "GameSession.h"

#include "testing/PngReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 3;

const char* const kShots[] = {"title-frame01.png", "title-frame23.png", "title-frame50.png",
                              "start-frame76.png", "prompt.png",        "play.png",
                              "results.png"};

fs::path golden_dir() {
    return fs::path(DAVIZO_SOURCE_DIR) / "tests" / "golden";
}

struct Difference {
    int pixels = 0;  // beyond the tolerance
    int largest = 0; // the largest channel difference anywhere
};

Difference compare(const raster::Bitmap& a, const raster::Bitmap& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const raster::Pixel p = a.at(x, y), q = b.at(x, y);
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g),
                                       std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.largest = std::max(d.largest, most);
            d.pixels += most > kTolerance ? 1 : 0;
        }
    return d;
}

int distinct_colours(const raster::Bitmap& b) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < b.height(); y += 4)
        for (int x = 0; x < b.width(); x += 4) {
            const raster::Pixel p = b.at(x, y);
            seen.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

} // namespace

TEST(GameplayGolden, TheScreensLookAsTheirGoldenImages) {
    REQUIRE_MOVIE();
    const fs::path scratch =
        fs::temp_directory_path() / ("davizo-golden-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string command = "bash '" + std::string(DAVIZO_SOURCE_DIR) +
                                "/scripts/screenshots.sh' --build '" + DAVIZO_BUILD_DIR +
                                "' --out '" + scratch.string() + "' > '" +
                                (scratch / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << "scripts/screenshots.sh failed; see " << (scratch / "log.txt");

    const bool update = std::getenv("DAVIZO_UPDATE_GOLDEN") != nullptr;
    std::vector<raster::Bitmap> shown;
    for (const char* name : kShots) {
        auto fresh = support::read_png((scratch / name).string());
        ASSERT_FALSE(fresh.is_error()) << name << ": " << fresh.error().reason;
        EXPECT_EQ(fresh.value().width(), 400) << name;
        EXPECT_EQ(fresh.value().height(), 400) << name;
        // A screen, not an empty or single-colour picture.
        EXPECT_GE(distinct_colours(fresh.value()), 4) << name;
        if (update) {
            fs::copy_file(scratch / name, golden_dir() / name,
                          fs::copy_options::overwrite_existing);
        } else {
            auto golden = support::read_png((golden_dir() / name).string());
            ASSERT_FALSE(golden.is_error())
                << name << ": no golden image (" << golden.error().reason
                << "); make it with DAVIZO_UPDATE_GOLDEN=1";
            ASSERT_EQ(golden.value().width(), fresh.value().width()) << name;
            ASSERT_EQ(golden.value().height(), fresh.value().height()) << name;
            const Difference d = compare(golden.value(), fresh.value());
            EXPECT_EQ(d.pixels, 0)
                << name << ": " << d.pixels << " pixels differ from the golden image by more than "
                << kTolerance << " (largest difference " << d.largest << ")";
        }
        shown.push_back(fresh.release_value());
    }
    // Every screen is a different picture.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_GT(compare(shown[i], shown[j]).pixels, 100) << kShots[i] << " vs " << kShots[j];
    fs::remove_all(scratch);
}
