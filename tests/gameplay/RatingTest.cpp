// Whole games with a chosen number of hits, and the rating they earn.

#include "GameSession.h"

#include "player/stage/DisplayWalk.h"

namespace {

using gameplay::GameSession;

// Plays a game of `count` plates, hitting the first `hits` of them on
// their fifth flight step; returns when the results screen shows.
void play(GameSession& game, int count, int hits) {
    game.start_game(std::to_string(count));
    game.finish_game(count, hits);
}

TEST(GameplayRating, HitsAgainstThirdsOfTheCount) {
    REQUIRE_MOVIE();
    const struct {
        int count, hits;
        const char* rating;
    } cases[] = {{1, 1, "отлично!"},
                 {1, 0, "хреново с меткостью"},
                 {2, 1, "нормально, чувак..."},
                 {10, 3, "хреново с меткостью"},
                 {10, 4, "нормально, чувак..."},
                 {10, 7, "отлично!"}};
    for (const auto& c : cases) {
        GameSession game(static_cast<uint64_t>(c.count * 100 + c.hits));
        play(game, c.count, c.hits);
        EXPECT_EQ(game.number("_root.p"), c.hits) << c.count << " plates";
        EXPECT_EQ(game.number("_root.p1"), c.count - c.hits) << c.count << " plates";
        EXPECT_EQ(game.text("_root.result"), c.rating)
            << c.count << " plates, " << c.hits << " hits";
    }
}

TEST(GameplayRating, TheResultFieldsShowTheCounts) {
    REQUIRE_MOVIE();
    GameSession game(5);
    play(game, 3, 3);
    std::vector<std::string> texts;
    stage::walk_display(game.stage(), [&](const stage::DrawItem& item) {
        if (item.kind == movie::DrawKind::EditText)
            texts.emplace_back(item.text);
    });
    // Frame 80's fields, bottom first: p (3), p1 (0), "miss", the rating, k (1).
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "0", "miss", "отлично!", "1"}));
}

} // namespace

namespace {

// The additive colour of the "Your score:" heading (static text 59) as drawn.
std::vector<double> heading_colour(gameplay::GameSession& game) {
    std::vector<double> rgb;
    stage::walk_display(game.stage(), [&](const stage::DrawItem& item) {
        if (item.kind == movie::DrawKind::StaticText && item.character->id == 59)
            rgb = {item.color.add[0], item.color.add[1], item.color.add[2]};
    });
    return rgb;
}

TEST(GameplayRating, TheHeadingStartsBlueOnEveryVisitAndCyclesMeanwhile) {
    REQUIRE_MOVIE();
    gameplay::GameSession game(5);
    play(game, 1, 1);
    const std::vector<double> blue = {0, 102, 255};
    EXPECT_EQ(heading_colour(game), blue);
    game.run("tick");
    EXPECT_EQ(heading_colour(game), (std::vector<double>{11, 108, 246}));
    game.run("tick 30");
    EXPECT_NE(heading_colour(game), blue);
    game.run("click 276.65 286.75"); // play again, and the same count at once
    game.click_character(34, 10, 0);
    game.run("until _root._currentframe == 80");
    EXPECT_EQ(heading_colour(game), blue);
}

} // namespace
