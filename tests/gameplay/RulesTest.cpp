// The game's rules where the movie had to decide them: what the prompt
// accepts, the plate's course to the twentieth of a pixel, a plate counting
// exactly once however late it is hit, the crosshair, and ratings at exact
// thirds.

#include "GameSession.h"

#include <cmath>

namespace {

using gameplay::GameSession;

constexpr uint16_t kConfirmButton = 34;
constexpr uint16_t kCrosshairClip = 17;
// The course adds or subtracts kCentreX, and subtracts kCentreY, before it divides; a plate
// launched left of kCentreX swings right.
constexpr double kCentreX = 272.8, kCentreY = 117.9;

// Replaces the prompt field's text with `typed`, exactly as given, and
// releases the confirm button.
void confirm_exactly(GameSession& game, const std::string& typed) {
    // The click puts the focus in the field, and select-all with Delete empties it, so no old text
    // mixes with the new. type_text then gets the string directly, without the runner's command
    // parsing, which matters for the empty and space-edged cases.
    game.run("click 250 140\nkey Ctrl+A\nkey Delete");
    game.stage().type_text(typed);
    game.click_character(kConfirmButton, 10, 0);
}

// Call it after start_game, when cell2 exists, and before the fourth tick, when the first flight
// step depends on the column. SetVariable takes the value and then the name off the stack, hence
// the push order.
void set_launch_column(GameSession& game, int column) {
    swf::ActionList launch = {
        {swf::ActionCode::Push, swf::action_payload::Push{{swf::PushValue::string("cell2._x"),
                                                           swf::PushValue::int32(column)}}},
        swf::Action::simple(swf::ActionCode::SetVariable)};
    game.stage().run_script(launch, game.stage().root());
}

// Looks only at the root's direct children, so a crosshair nested in another clip would go
// uncounted.
int crosshairs(GameSession& game) {
    int n = 0;
    for (const auto& [key, child] : game.stage().root_instance().children)
        if (child->character && child->character->id == kCrosshairClip)
            ++n;
    return n;
}

// The text is read as a number, which must be whole and lie in 1..100: "0x10" is 16 and "1e1" is
// 10, while "1e3" is 1000 and "99.99" has a fraction. Acceptance moves from frame 77 to 78;
// refusal stays on 77 and overwrites the field with "wrong number", which is itself refused if
// confirmed.
TEST(GameplayRules, ThePromptAcceptsWholeCountsFromOneToAHundred) {
    REQUIRE_MOVIE();
    const struct {
        std::string typed;
        bool accepted;
    } cases[] = {
        {"", false},
        {"0", false},
        {"-5", false},
        {"1", true},
        {"37", true},
        {"100", true},
        {"101", false},
        {"250", false},
        {"abc", false},
        {"wrong number", false},
        {"wrong number5", false},
        {"2.5", false},
        {"0.5", false},
        {"100.0", true},
        {" 7", true},
        {"7 ", true},
        {"+5", true},
        {"1e1", true},
        {"0x10", true},
        {"007", true},
        {"1e3", false},
        {"99.99", false},
    };
    for (const auto& c : cases) {
        GameSession game;
        game.to_prompt();
        confirm_exactly(game, c.typed);
        EXPECT_EQ(game.frame(), c.accepted ? 78 : 77) << '"' << c.typed << '"';
        if (c.accepted) {
            EXPECT_EQ(game.text("_root.col"), c.typed) << "the field keeps what was typed";
        } else {
            EXPECT_EQ(game.text("_root.col"), "wrong number") << '"' << c.typed << '"';
        }
    }
}

TEST(GameplayRules, APastedMegabyteOfDigitsIsRefusedLikeAnyBadCount) {
    REQUIRE_MOVIE();
    GameSession game;
    game.to_prompt();
    confirm_exactly(game, std::string(1 << 20, '7'));
    EXPECT_EQ(game.frame(), 77);
    EXPECT_EQ(game.text("_root.col"), "wrong number");
    // The field goes on working.
    confirm_exactly(game, "2");
    EXPECT_EQ(game.frame(), 78);
}

// The field keeps the count as typed, and none of these strings is exactly "3", so ending after
// three plates depends on the count being taken as a number.
TEST(GameplayRules, ACountWrittenAsAWholeNumberEndsItsGame) {
    REQUIRE_MOVIE();
    for (const char* typed : {"3.0", "0x3", " 3 "}) {
        GameSession game;
        game.to_prompt();
        confirm_exactly(game, typed);
        ASSERT_EQ(game.frame(), 78) << typed;
        game.finish_game(3, 0);
        EXPECT_EQ(game.number("_root.p1"), 3) << typed;
        EXPECT_EQ(game.number("_root.num"), 3) << typed;
    }
}

// The plate's centre, size and scale after flight steps, for both edge
// columns: the course's formulas with each position kept to a twentieth of
// a pixel, as the player keeps them, and the published table to its 0.1 px.
TEST(GameplayRules, ThePlatesCourseFromBothEdgeColumns) {
    REQUIRE_MOVIE();
    struct Row {
        int step;
        // Stage pixels; the shifts run from the launch column to the plate's centre, one for each
        // side of launch.
        double centre_y, width, height, shift_left, shift_right;
    };
    // Steps must rise, since the loop below walks the rows in order. At step 34 the scale is 100 -
    // 102 = -2, so the plate is mirrored: both shifts change sign, and the width is 2 per cent of
    // 149.4, about 3.0.
    const Row table[] = {
        {1, 404.4, 144.9, 57.4, 146.8, -147.2}, {3, 273.8, 136.0, 53.9, 257.1, -257.1},
        {5, 200.2, 127.0, 50.3, 274.5, -274.5}, {9, 153.0, 109.1, 43.2, 247.7, -247.7},
        {15, 196.8, 82.2, 32.6, 187.5, -187.5}, {20, 270.3, 59.8, 23.7, 136.4, -136.4},
        {27, 388.8, 28.4, 11.2, 64.8, -64.8},   {28, 406.3, 23.9, 9.5, 54.6, -54.6},
        {33, 494.1, 1.5, 0.6, 3.4, -3.4},       {34, 511.8, 3.0, 1.2, -6.8, 6.8},
    };
    // Rounding happens at every step and feeds the next. From column 0, step 1 gives (-0.3 +
    // 272.8) / 1.8 = 151.39, kept as 151.4; at 97 per cent that is 146.86, against 146.8 in the
    // table.
    auto twips = [](double px) { return std::round(px * 20) / 20; };
    for (int column : {0, 479}) {
        const bool left = column < kCentreX;
        GameSession game;
        game.start_game("1");
        set_launch_column(game, column);
        game.run("tick 3");
        double x = -0.3, y = -0.4; // frame 5's first placement
        std::size_t row = 0;
        for (int step = 1; step <= 34 && row < std::size(table); ++step) {
            game.run("tick");
            x = twips(left ? (x + kCentreX) / 1.8 : (x - kCentreX) / 1.8);
            y = twips((y - kCentreY) / 1.2);
            // Comes after x and y have advanced, because steps without a row still carry the
            // course forward.
            if (table[row].step != step)
                continue;
            const Row& r = table[row++];
            const double s = 100 - 3 * step;
            EXPECT_EQ(game.number("_root.cell2._xscale"), s);
            EXPECT_EQ(game.number("_root.cell2._yscale"), s);
            auto box = game.stage().stage_bounds(*game.stage().find("_root.cell2.cell"));
            ASSERT_TRUE(box.has_value());
            const double cx = (box->xmin + box->xmax) / 2, cy = (box->ymin + box->ymax) / 2;
            // The formulas, to a twentieth of a pixel.
            EXPECT_NEAR(cx, column + s * x / 100, 0.05) << "column " << column << " step " << step;
            EXPECT_NEAR(cy, 500 + s * y / 100, 0.05) << "column " << column << " step " << step;
            // The table, to its own rounding.
            EXPECT_NEAR(cx - column, left ? r.shift_left : r.shift_right, 0.1)
                << column << " step " << step;
            EXPECT_NEAR(cy, r.centre_y, 0.1) << "column " << column << " step " << step;
            EXPECT_NEAR(box->xmax - box->xmin, r.width, 0.1) << "step " << step;
            EXPECT_NEAR(box->ymax - box->ymin, r.height, 0.1) << "step " << step;
        }
        // Fails if a row was never reached, which would otherwise leave its checks silently
        // undone.
        EXPECT_EQ(row, std::size(table));
    }
}

// A plate hit late in its flight finishes its shatter and ends once, as a
// hit: the miss test leaves a shattering plate alone.
TEST(GameplayRules, AHitLateInTheFlightCountsOnceAndTheGameEnds) {
    REQUIRE_MOVIE();
    // Three ticks come before the first step, hence 3 + step below. Steps 30 to 34 take the scale
    // from 10 to -2, and the five ticks between a hit and its result reach past the step where an
    // unhit plate's scale drops below zero.
    for (int step = 30; step <= 34; ++step) {
        GameSession game;
        game.start_game("1");
        game.run("tick " + std::to_string(3 + step) + "\nclick-on _root.cell2.cell");
        EXPECT_EQ(game.number("_root.p"), 1) << "hit at step " << step;
        game.run("until _root._currentframe == 80 max 20");
        EXPECT_EQ(game.number("_root.p"), 1) << "step " << step;
        EXPECT_EQ(game.number("_root.p1"), 0) << "step " << step;
        EXPECT_EQ(game.number("_root.num"), 1) << "step " << step;
        EXPECT_EQ(game.text("_root.result"), "отлично!") << "step " << step;
    }
}

TEST(GameplayRules, AGameOfPlatesHitLateStillReachesTheResults) {
    REQUIRE_MOVIE();
    GameSession game(9);
    game.start_game("5");
    // The five ticks after each hit bring the next launch, so the tick count starts afresh for
    // every plate; the five are hit at steps 30 to 34.
    for (int plate = 0; plate < 5; ++plate) {
        game.run("tick " + std::to_string(3 + 30 + plate % 5) + "\nclick-on _root.cell2.cell");
        game.run("tick 5");
    }
    EXPECT_EQ(game.frame(), 80);
    EXPECT_EQ(game.number("_root.p"), 5);
    EXPECT_EQ(game.number("_root.p1"), 0);
}

TEST(GameplayRules, OneCrosshairAboveEveryPlateAndOnLaterScreens) {
    REQUIRE_MOVIE();
    GameSession game(4);
    EXPECT_FALSE(game.stage().pointer_hidden());
    game.to_prompt();
    EXPECT_FALSE(game.stage().pointer_hidden()) << "the first prompt shows the system pointer";
    game.confirm("3");
    for (int plate = 0; plate < 3; ++plate) {
        EXPECT_TRUE(game.stage().pointer_hidden());
        EXPECT_EQ(crosshairs(game), 1) << "plate " << plate;
        const stage::Instance* cursor = game.stage().find("_root.cursor");
        const stage::Instance* plate_clip = game.stage().find("_root.cell2");
        ASSERT_NE(cursor, nullptr);
        ASSERT_NE(plate_clip, nullptr);
        EXPECT_GT(cursor->depth_key, plate_clip->depth_key)
            << "the crosshair draws above the plate";
        // No shot is fired, so step 34 brings the scale to -2; the extra tick moves on to the next
        // launch, or to frame 80 after the third plate.
        game.run("until _root.cell2._xscale < 0 max 60\ntick");
    }
    ASSERT_EQ(game.frame(), 80);
    EXPECT_EQ(crosshairs(game), 1);
    EXPECT_TRUE(game.stage().pointer_hidden());
    // The play-again button and, on the next prompt, the field and the
    // confirm button work with the crosshair as the pointer.
    game.click_character(54, 0, 0);
    ASSERT_EQ(game.frame(), 77);
    EXPECT_EQ(crosshairs(game), 1);
    EXPECT_EQ(game.text("_root.col"), "3");
    confirm_exactly(game, "2");
    EXPECT_EQ(game.frame(), 78);
    EXPECT_EQ(crosshairs(game), 1);
}

TEST(GameplayRules, AClickBelowTheCrosshairsBandHitsALowPlate) {
    REQUIRE_MOVIE();
    GameSession game(11);
    game.start_game("1");
    game.run("tick 4"); // the first flight step: only the plate's top shows
    auto box = game.stage().stage_bounds(*game.stage().find("_root.cell2.cell"));
    ASSERT_TRUE(box.has_value());
    const double x = (box->xmin + box->xmax) / 2;
    game.run("pointer " + std::to_string(x) + " 392");
    EXPECT_EQ(game.number("_root.cursor._y"), 380) << "the crosshair waits on its bottom edge";
    // Neither command gives a position, so both act where the pointer was left, at y 392, not at
    // the crosshair's 380.
    game.run("press\nrelease");
    EXPECT_EQ(game.number("_root.p"), 1) << "the click acts at the pointer";
}

// Each boundary belongs to the better rating: 1 of 3 already earns the middle one and 2 of 3 the
// highest. With 100 plates the thirds are 33.3 and 66.7, so the rating changes between 33 and 34
// hits and between 66 and 67.
TEST(GameplayRules, RatingsAtTheBandsAndAtExactThirds) {
    REQUIRE_MOVIE();
    const struct {
        int count, hits;
        const char* rating;
    } cases[] = {
        {2, 0, "хреново с меткостью"},
        {2, 2, "отлично!"},
        {3, 0, "хреново с меткостью"},
        {3, 1, "нормально, чувак..."},
        {3, 2, "отлично!"},
        {6, 1, "хреново с меткостью"},
        {6, 2, "нормально, чувак..."},
        {6, 3, "нормально, чувак..."},
        {6, 4, "отлично!"},
        {100, 33, "хреново с меткостью"},
        {100, 34, "нормально, чувак..."},
        {100, 66, "нормально, чувак..."},
        {100, 67, "отлично!"},
    };
    for (const auto& c : cases) {
        GameSession game(static_cast<uint64_t>(c.count * 1000 + c.hits));
        game.start_game(std::to_string(c.count));
        game.finish_game(c.count, c.hits);
        EXPECT_EQ(game.number("_root.p"), c.hits);
        EXPECT_EQ(game.text("_root.result"), c.rating)
            << c.count << " plates, " << c.hits << " hits";
    }
}

TEST(GameplayRules, EveryGameGetsItsOwnRating) {
    REQUIRE_MOVIE();
    GameSession game(21);
    game.start_game("3");
    game.finish_game(3, 3);
    ASSERT_EQ(game.text("_root.result"), "отлично!");
    // Play again with the same count; one hit is exactly a third.
    game.click_character(54, 0, 0);
    ASSERT_EQ(game.frame(), 77);
    // The counters must restart: three old hits plus one new would make 4 of 3 and earn the
    // highest rating.
    EXPECT_EQ(game.number("_root.p"), 0);
    EXPECT_EQ(game.number("_root.p1"), 0);
    // Nothing is typed first, as the field still holds the last count.
    game.click_character(kConfirmButton, 10, 0);
    ASSERT_EQ(game.frame(), 78);
    game.finish_game(3, 1);
    EXPECT_EQ(game.text("_root.result"), "нормально, чувак...");
}

} // namespace
