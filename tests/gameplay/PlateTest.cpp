// The plate's flight, its hit and its shatter, on the real movie.

#include "GameSession.h"

#include <cmath>

namespace {

using gameplay::GameSession;

// The expected positions are closed forms of a geometric approach: the distance left to the end
// point is divided by 1.8 sideways and 1.2 upwards at each step. For a launch from the left, x is
// 341 - 341.3 / 1.8 = 151.4 after step one and nears 341.
TEST(GameplayPlate, FlightStepsFollowTheCourseAndShrinkByThreePoints) {
    REQUIRE_MOVIE();
    GameSession game(11);
    game.start_game("1");
    // The launch column is read before any tick, because it decides which of the two sideways
    // formulas below applies.
    const double column = game.number("_root.cell2._x");
    const bool left = column < 272.8;
    game.run("tick 3");
    ASSERT_NE(game.stage().find("_root.cell2.cell"),
              nullptr); // placed by the flight clip's frame 4
    // The loop ends at step 33, where the scale is 100 - 99 = 1 per cent; the formula would turn
    // negative at step 34.
    for (int n = 1; n <= 33; ++n) {
        game.run("tick");
        EXPECT_EQ(game.number("_root.cell2._xscale"), 100 - 3 * n) << "step " << n;
        const double x = game.number("_root.cell2.cell._x");
        const double expected =
            left ? 341 - 341.3 / std::pow(1.8, n) : -341 + 340.7 / std::pow(1.8, n);
        // The allowance grows with n because each step's rounding to a twentieth of a pixel
        // carries into the next step.
        EXPECT_NEAR(x, expected, 0.06 * n) << "step " << n; // each step keeps twips
        EXPECT_NEAR(game.number("_root.cell2.cell._y"), -589.5 + 589.1 / std::pow(1.2, n),
                    0.06 * n);
    }
    // Even at 1 per cent the plate is not yet counted as missed.
    EXPECT_EQ(game.number("_root.p1"), 0);
}

TEST(GameplayPlate, AHitCountsAtOnceAndTheTallyFollowsFiveTicksLater) {
    REQUIRE_MOVIE();
    GameSession game(11);
    game.start_game("1");
    // The first flight step comes with tick 4, so tick 8 is the fifth.
    game.run("tick 8\nclick-on _root.cell2.cell");
    EXPECT_EQ(game.number("_root.p"), 1);
    EXPECT_EQ(game.number("_root.cell2.cell._currentframe"), 2);
    // A second click on the shards counts nothing.
    game.run("click-on _root.cell2.cell");
    EXPECT_EQ(game.number("_root.p"), 1);
    // Four ticks after the hit the round still shows frame 78; the fifth moves on to the results
    // at frame 80.
    game.run("tick 4");
    EXPECT_EQ(game.frame(), 78);
    game.run("tick");
    EXPECT_EQ(game.frame(), 80);
    EXPECT_EQ(game.number("_root.p1"), 0);
    EXPECT_EQ(game.text("_root.result"), "отлично!");
}

TEST(GameplayPlate, APressOnThePlateWithTheReleaseElsewhereCountsNothing) {
    REQUIRE_MOVIE();
    GameSession game(11);
    game.start_game("1");
    game.run("tick 8");
    // The plate's own origin is mapped through its full matrix, which gives the stage position the
    // pointer must take.
    movie::Point at =
        game.stage().full_matrix(*game.stage().find("_root.cell2.cell")).apply(movie::Point{});
    game.run("pointer " + std::to_string(at.x) + " " + std::to_string(at.y) +
             "\npress\npointer 5 5\nrelease");
    EXPECT_EQ(game.number("_root.p"), 0);
}

TEST(GameplayPlate, TheCrosshairFollowsThePointerInsideItsBand) {
    REQUIRE_MOVIE();
    GameSession game;
    game.start_game("1");
    // Both ends of the band are reached: y 10 is raised to 50, and (600, 399) is pulled back to
    // (550, 380).
    EXPECT_EQ(game.run("pointer 300 10\nget _root.cursor._y\npointer 600 399\nget "
                       "_root.cursor._x\nget _root.cursor._y"),
              "_root.cursor._y = number 50\n_root.cursor._x = number 550\n_root.cursor._y = number "
              "380\n");
}

} // namespace

namespace {

TEST(GameplayPlate, BoundsFollowThePlatesSizeAndPlace) {
    REQUIRE_MOVIE();
    gameplay::GameSession game(11);
    game.start_game("1");
    game.run("tick 4"); // the first flight step
    auto box = game.stage().stage_bounds(*game.stage().find("_root.cell2.cell"));
    ASSERT_TRUE(box.has_value());
    // After the first step: the 149.4 x 59.2 plate at 97 per cent, centred at y 404.4.
    EXPECT_NEAR(box->xmax - box->xmin, 144.9, 0.1);
    // 59.2 x 0.97 = 57.4, so the size follows the scale of the first step.
    EXPECT_NEAR(box->ymax - box->ymin, 57.4, 0.1);
    EXPECT_NEAR((box->ymin + box->ymax) / 2, 404.4, 0.1);
    const std::string printed = game.run("bounds _root.cell2.cell");
    EXPECT_EQ(printed.rfind("_root.cell2.cell bounds ", 0), 0u) << printed;
}

} // namespace

namespace {

TEST(GameplayPlate, LaunchesLeftOfTheCentreSwingRightAndRightOfItLeft) {
    REQUIRE_MOVIE();
    // 272 and 273 lie on either side of the 272.8 divide; 0 and 479 test columns far from it.
    for (const auto& [column, rightwards] :
         {std::pair{272, true}, std::pair{273, false}, std::pair{0, true}, std::pair{479, false}}) {
        gameplay::GameSession game;
        game.start_game("1");
        // The script overwrites the column chosen by the game. It must run before the ticks, as
        // the flight takes its direction from this value.
        swf::ActionList launch = {
            {swf::ActionCode::Push, swf::action_payload::Push{{swf::PushValue::string("cell2._x"),
                                                               swf::PushValue::int32(column)}}},
            swf::Action::simple(swf::ActionCode::SetVariable)};
        game.stage().run_script(launch, game.stage().root());
        game.run("tick 4");
        const double shift = game.number("_root.cell2.cell._x");
        EXPECT_EQ(shift > 0, rightwards) << "column " << column << ": " << shift;
        // A plate that had not moved would pass the leftward cases, since 0 > 0 is false, so zero
        // is excluded separately.
        EXPECT_NE(shift, 0);
    }
}

TEST(GameplayPlate, CanBeHitOnItsFirstStepWhileMostlyBelowTheStage) {
    REQUIRE_MOVIE();
    gameplay::GameSession game(11);
    game.start_game("1");
    game.run("tick 4");
    auto box = game.stage().stage_bounds(*game.stage().find("_root.cell2.cell"));
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->ymin, 375.7, 0.1); // only the top shows above the bottom edge
    // y 390 lies in the visible strip between the plate's top at 375.7 and the stage's bottom edge
    // at 400.
    game.run("click " + std::to_string((box->xmin + box->xmax) / 2) + " 390");
    EXPECT_EQ(game.number("_root.p"), 1);
}

} // namespace
