// The real movie with bytes changed here and there: each either fails to
// load with a reason or plays (ticks, clicks, typing) without a crash.

#include "GameSession.h"

#include "host/Resources.h"

#include <limits>
#include <random>

namespace {

TEST(GameplayDamagedMovie, LoadsWithAnErrorOrPlaysWithoutCrashing) {
    REQUIRE_MOVIE();
    auto resource = host::find_resource("MOVIE");
    ASSERT_TRUE(resource.has_value());
    // Kept untouched and copied anew each round, so damage does not pile up from one round to the
    // next.
    const std::vector<uint8_t> original(resource->begin(), resource->end());
    // A fixed seed gives the same 200 damaged movies on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261222);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = original;
        const int changes = 1 + static_cast<int>(random() % 4);
        // The first 8 bytes, the SWF signature, version and file length, are spared, so the damage
        // lands behind them. With 1000 bytes the offsets run from 8 to 999. A new byte may happen
        // to equal the old one.
        for (int c = 0; c < changes; ++c)
            bytes[8 + random() % (bytes.size() - 8)] = static_cast<uint8_t>(random());
        auto movie = movie::load_movie_bytes(bytes);
        if (movie.is_error()) {
            EXPECT_FALSE(movie.error().reason.empty());
            ++refused;
            continue;
        }
        ++loaded;
        // The round number seeds the stage too, so its own random choices repeat along with the
        // damage. Script errors are allowed here and dropped at the end of the round.
        stage::Stage s(movie.release_value(), static_cast<uint64_t>(round));
        for (int t = 0; t < 120; ++t) {
            s.frame_tick();
            // Acts at ticks 0, 20, 40, 60, 80 and 100. Press and release follow with no tick
            // between them, and the typing reaches a field only if the click or the movie has
            // given one the focus.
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
    // Both outcomes need a floor as well: if nearly all movies were refused, or nearly all loaded,
    // one of the two paths would go untested.
    EXPECT_EQ(loaded + refused, 200);
    EXPECT_GT(loaded, 20); // enough damaged movies reach the stage for this to mean something
    EXPECT_GT(refused, 20);
}

} // namespace

namespace {

// Scripts of random actions on random values against the playing game:
// each ends, by its end or by an error, and the game goes on.
TEST(GameplayDamagedMovie, RandomScriptsEndAndTheGameGoesOn) {
    REQUIRE_MOVIE();
    using swf::ActionCode;
    using swf::PushValue;
    gameplay::GameSession game(3);
    // 100 is the largest count the prompt accepts, which gives the longest game to disturb.
    game.start_game("100");
    std::mt19937 random(7);
    // Paths and names the movie uses stand beside broken ones, so that some random actions reach
    // live clips and others find no target.
    const char* words[] = {"_root",
                           "cell2",
                           "_root.cell2.cell",
                           "cursor",
                           "/",
                           "../",
                           "_parent",
                           "p",
                           "col",
                           "gotoAndPlay",
                           "attachMovie",
                           "removeMovieClip",
                           "startDrag",
                           "cell1",
                           "cursor1",
                           "hide",
                           "Mouse",
                           "Math",
                           "floor",
                           "",
                           "x:y",
                           "_x"};
    // Besides plain values these hold a fraction, a number far beyond any integer type, NaN and
    // infinity, the hard cases for conversions to integers.
    const double numbers[] = {0,
                              1,
                              -1,
                              2,
                              13,
                              79,
                              4096,
                              1e9,
                              -1e300,
                              0.5,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    std::vector<ActionCode> codes;
    // Action codes from 0x80 up carry a payload, which Action::simple does not supply. Push is one
    // of them and is built separately below.
    for (int c = 0; c < 0x100; ++c)
        if (swf::is_known_action(static_cast<uint8_t>(c)) && c < 0x80)
            codes.push_back(static_cast<ActionCode>(c));
    for (int round = 0; round < 300; ++round) {
        swf::ActionList script;
        for (int a = 0; a < 40; ++a) {
            // About half of the 40 actions push three values each, so the others mostly find
            // operands on the stack, though at times too few.
            if (random() % 2) {
                std::vector<PushValue> values;
                for (int v = 0; v < 3; ++v)
                    values.push_back(
                        random() % 2 ? PushValue::string(words[random() % std::size(words)])
                                     : PushValue::float64(numbers[random() % std::size(numbers)]));
                script.push_back({ActionCode::Push, swf::action_payload::Push{values}});
            } else {
                script.push_back(swf::Action::simple(codes[random() % codes.size()]));
            }
        }
        // Goes to the stage directly, not through game.run(), which would turn each script error
        // into a test failure. The tick then lets the game carry on with whatever the script left
        // behind.
        game.stage().run_script(script, game.stage().root());
        game.stage().frame_tick();
        (void)game.stage().take_errors();
    }
    game.stage().frame_tick();
    EXPECT_NE(game.stage().find("_root"), nullptr);
}

} // namespace
