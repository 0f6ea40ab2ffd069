// The flow of screens on the main timeline, played on the real movie.

#include "GameSession.h"

#include <cstdint>
#include <set>

namespace {

using gameplay::GameSession;

// Frames count from 1, so 74 ticks end on frame 75 and the next on 76. The 200 extra ticks show
// that the timeline has stopped there, not merely passed through.
TEST(GameplayFlow, TitlePlaysSeventyFiveTicksIntoTheStartScreenAndStops) {
    REQUIRE_MOVIE();
    GameSession game;
    EXPECT_EQ(game.frame(), 1);
    game.run("tick 74");
    EXPECT_EQ(game.frame(), 75);
    game.run("tick");
    EXPECT_EQ(game.frame(), 76);
    game.run("tick 200");
    EXPECT_EQ(game.frame(), 76);
    EXPECT_FALSE(game.stage().root_instance().playing);
}

TEST(GameplayFlow, StartButtonLeadsToThePromptWithNoHitsOrMisses) {
    REQUIRE_MOVIE();
    GameSession game;
    game.to_prompt();
    EXPECT_EQ(game.frame(), 77);
    // The printed form carries the type, so a counter that was never set could not pass for number
    // 0, as it might after a numeric conversion.
    EXPECT_EQ(game.run("get _root.p\nget _root.p1"), "_root.p = number 0\n_root.p1 = number 0\n");
    EXPECT_EQ(game.text("_root.col"), ""); // the field is empty on the first visit
}

TEST(GameplayFlow, ConfirmingOneThrowsAPlateUnderAFreshCrosshair) {
    REQUIRE_MOVIE();
    GameSession game(42);
    game.start_game("1");
    EXPECT_EQ(game.frame(), 78);
    EXPECT_EQ(game.run("get _root.col"), "_root.col = string \"1\"\n");
    const stage::Instance* plate = game.stage().find("_root.cell2");
    const stage::Instance* cursor = game.stage().find("_root.cursor");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(plate->depth_key, 0); // script depth 0, above every timeline depth
    EXPECT_EQ(cursor->depth_key, 1);
    const double x = game.number("_root.cell2._x");
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 480);
    // The cast drops any fraction, so the two sides agree only when the column is a whole pixel.
    EXPECT_EQ(x, static_cast<int>(x));
    EXPECT_EQ(game.number("_root.cell2._y"), 500);
    EXPECT_TRUE(game.stage().pointer_hidden());
    EXPECT_EQ(game.number("_root.cell2._currentframe"), 1);
}

TEST(GameplayFlow, LaunchColumnFollowsTheSeed) {
    REQUIRE_MOVIE();
    GameSession a(5), b(5);
    a.start_game("1");
    b.start_game("1");
    EXPECT_EQ(a.number("_root.cell2._x"), b.number("_root.cell2._x"));
    // Other seeds, other columns: a game that ignored its seed would throw
    // every first plate from the same one.
    std::set<double> columns;
    // Seed 5 is used above. Eight seeds need to give only four different columns, which leaves
    // room for some to coincide by chance.
    for (uint64_t seed : {1, 2, 3, 4, 6, 7, 8, 9}) {
        GameSession game(seed);
        game.start_game("1");
        columns.insert(game.number("_root.cell2._x"));
    }
    EXPECT_GE(columns.size(), 4u) << "the seed chooses the column";
}

TEST(GameplayFlow, RefusedCountsWriteWrongNumberAndStay) {
    REQUIRE_MOVIE();
    // The accepted range is 1 to 100: 0 and 101 lie just outside it, 1 and 100 on its ends. A
    // leading space does no harm, as " 7" shows.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"", false},   {"0", false}, {"101", false}, {"abc", false},
                 {"-3", false}, {"1", true},  {"100", true},  {" 7", true}};
    for (const auto& c : cases) {
        // start_game() begins at the title, so each case needs a session of its own.
        GameSession game;
        game.start_game(c.typed);
        EXPECT_EQ(game.frame(), c.accepted ? 78 : 77) << '"' << c.typed << '"';
        if (!c.accepted) {
            EXPECT_EQ(game.text("_root.col"), "wrong number") << '"' << c.typed << '"';
        }
    }
}

TEST(GameplayFlow, AfterARefusalTypingGoesOnInTheFieldUntilItIsCleared) {
    REQUIRE_MOVIE();
    GameSession game;
    game.start_game("250");
    ASSERT_EQ(game.text("_root.col"), "wrong number");
    game.run("text 5"); // the field kept the focus
    EXPECT_EQ(game.text("_root.col"), "wrong number5");
    // This is only the last step of confirm(). Calling confirm() itself would select and delete
    // the text first, and the refusal of "wrong number5" would go untested.
    game.click_character(34, 10, 0);
    EXPECT_EQ(game.frame(), 77);
    EXPECT_EQ(game.text("_root.col"), "wrong number");
    game.run("key Ctrl+A\nkey Backspace\ntext 2");
    game.click_character(34, 10, 0);
    EXPECT_EQ(game.frame(), 78);
    EXPECT_EQ(game.text("_root.col"), "2");
}

TEST(GameplayFlow, AMissedPlateEndsAGameOfOneInTheSameTick) {
    REQUIRE_MOVIE();
    GameSession game;
    game.start_game("1");
    // The command prints how many ticks it took for the condition to hold: a plate left alone is
    // counted as missed after 38.
    EXPECT_EQ(game.run("until _root.p1 == 1"), "until: 38 ticks\n");
    EXPECT_EQ(game.frame(), 80); // the tally ran and left in the same tick
    EXPECT_EQ(game.stage().find("_root.cell2"), nullptr);
    EXPECT_EQ(game.number("_root.num"), 1);
    EXPECT_EQ(game.text("_root.result"), "хреново с меткостью");
}

TEST(GameplayFlow, PlayAgainReturnsToThePromptKeepingTheCount) {
    REQUIRE_MOVIE();
    GameSession game;
    game.start_game("1");
    game.run("until _root._currentframe == 80");
    // The id is noted before the click because a crosshair removed and attached again would have
    // the same path but could be told by its id.
    const uint32_t cursor = game.stage().find("_root.cursor")->id;
    game.run("click 276.65 286.75");
    EXPECT_EQ(game.frame(), 77);
    EXPECT_FALSE(game.stage().root_instance().playing);
    EXPECT_EQ(game.text("_root.col"), "1");
    EXPECT_EQ(game.number("_root.p"), 0);
    EXPECT_EQ(game.number("_root.p1"), 0);
    ASSERT_NE(game.stage().find("_root.cursor"), nullptr); // the crosshair stays attached
    EXPECT_EQ(game.stage().find("_root.cursor")->id, cursor);
    // Confirming at once starts a game of the same length.
    game.click_character(34, 10, 0);
    EXPECT_EQ(game.frame(), 78);
}

TEST(GameplayFlow, AHundredPlatesReachTheResultsAfterExactlyAHundred) {
    REQUIRE_MOVIE();
    GameSession game(3);
    game.start_game("100");
    // The first plate is already in flight when start_game() returns, so the count starts at one
    // and only later changes of id add to it.
    int plates = 1;
    uint32_t plate = game.stage().find("_root.cell2")->id;
    int ticks = 0;
    // The limit of 4000 ticks lies above the 3800 expected, so a game that never ends fails the
    // checks below instead of looping forever.
    while (game.frame() != 80 && ticks < 100 * 40) {
        game.run("tick");
        ++ticks;
        ASSERT_NE(game.frame(), 79)
            << "the main timeline rests on the tally frame after tick " << ticks;
        // The path can name nothing for a while, hence the null check; a new id under the same
        // path means a new plate.
        if (const stage::Instance* p = game.stage().find("_root.cell2"); p && p->id != plate) {
            plate = p->id;
            ++plates;
        }
    }
    EXPECT_EQ(game.frame(), 80);
    EXPECT_EQ(plates, 100);
    // Each missed plate takes the 38 ticks seen in the game of one, so 3800 in all means that no
    // tick is lost between one plate and the next.
    EXPECT_EQ(ticks, 100 * 38);
    EXPECT_EQ(game.number("_root.p1"), 100);
    EXPECT_EQ(game.number("_root.num"), 100);
}

} // namespace
