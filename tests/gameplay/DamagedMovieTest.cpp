// The real movie with bytes changed here and there: each either fails to
// load with a reason or plays (ticks, clicks, typing) without a crash.

#include "GameSession.h"

#include "host/Resources.h"

#include <random>

namespace {

TEST(GameplayDamagedMovie, LoadsWithAnErrorOrPlaysWithoutCrashing) {
    REQUIRE_MOVIE();
    auto resource = host::find_resource("MOVIE");
    ASSERT_TRUE(resource.has_value());
    const std::vector<uint8_t> original(resource->begin(), resource->end());
    std::mt19937 random(20261222);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = original;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[8 + random() % (bytes.size() - 8)] = static_cast<uint8_t>(random());
        auto movie = movie::load_movie_bytes(bytes);
        if (movie.is_error()) {
            EXPECT_FALSE(movie.error().reason.empty());
            ++refused;
            continue;
        }
        ++loaded;
        stage::Stage s(movie.release_value(), static_cast<uint64_t>(round));
        for (int t = 0; t < 120; ++t) {
            s.frame_tick();
            if (t % 20 == 0) {
                s.pointer_move(
                    {static_cast<double>(random() % 550), static_cast<double>(random() % 400)});
                s.pointer_press();
                s.pointer_release();
                s.type_text("12");
                s.press_key(stage::EditKey::Backspace);
            }
        }
        (void)s.take_errors();
    }
    EXPECT_EQ(loaded + refused, 200);
    EXPECT_GT(loaded, 20); // enough damaged movies reach the stage for this to mean something
    EXPECT_GT(refused, 20);
}

} // namespace
