// The game played without a pointer: Tab's way through the screens, Enter
// and Space on the buttons, the count typed into the field; the ring drawn
// around what has the focus only after a Tab, and the picture kept right
// as the ring comes, moves and goes.

#include "player/picture/FrameDrawer.h"
#include "player/render/ShowAll.h"
#include "tests/gameplay/GameSession.h"

#include <gtest/gtest.h>

namespace {

using gameplay::GameSession;

TEST(GameplayKeyboard, AGameStartsByKeyboardAlone) {
    REQUIRE_MOVIE();
    GameSession game(3);
    game.to_start_screen();
    // The start screen's one button: the arrow.
    game.run("key Tab\nkey Enter");
    ASSERT_EQ(game.frame(), 77);
    // The prompt: the field above, the confirm button below it.
    game.run("key Tab\ntext 0");
    EXPECT_EQ(game.text("_root.col"), "0");
    game.run("key Enter"); // in the field: nothing, as ever
    EXPECT_EQ(game.frame(), 77);
    EXPECT_EQ(game.text("_root.col"), "0");
    game.run("key Tab\nkey Space");
    EXPECT_EQ(game.text("_root.col"), "wrong number");
    // Shift+Tab back to the field, whose text is selected: a count replaces it.
    game.run("key Shift+Tab\ntext 1\nkey Tab\nkey Space");
    ASSERT_EQ(game.frame(), 78);
    EXPECT_EQ(game.text("_root.col"), "1");
    game.finish_game(1, 1);
    ASSERT_EQ(game.frame(), 80);
    // Play again, by keyboard too: the field shows the count of the last game.
    game.run("key Tab\nkey Enter\ntick");
    ASSERT_EQ(game.frame(), 77);
    EXPECT_EQ(game.text("_root.col"), "1");
}

TEST(GameplayKeyboard, TheRingIsDrawnAfterATabAndKeptRightAsItMoves) {
    REQUIRE_MOVIE();
    constexpr int kSide = 400;
    GameSession game;
    game.to_prompt();
    game.run("tick 2");
    picture::FrameDrawer kept(*gameplay::embedded_movie());
    picture::FrameDrawer whole(*gameplay::embedded_movie());
    auto check = [&](const char* when) {
        kept.draw(game.stage(), kSide, kSide);
        whole.draw(game.stage(), kSide, kSide, picture::Redraw::Always);
        EXPECT_EQ(gameplay::pixels_differing(kept.picture(), whole.picture()), 0) << when;
    };
    // Where the ring of the focused object runs: just outside its box's
    // top left corner, in the middle of its top side.
    auto ring_pixel = [&](const stage::Instance* focused) {
        auto box = game.stage().stage_bounds(*focused);
        movie::Matrix const view = render::show_all(kSide, kSide);
        movie::Point const a = view.apply({box->xmin, box->ymin});
        movie::Point const b = view.apply({box->xmax, box->ymin});
        return kept.picture().at(static_cast<int>((a.x + b.x) / 2), static_cast<int>(a.y) - 2);
    };
    constexpr raster::Pixel kRing{0x00, 0x50, 0xD0, 0xFF};
    check("the prompt");
    // A pointer user's click into the field shows no ring.
    game.run("click 250 140");
    check("the field clicked");
    const stage::Instance* field = game.stage().focused_field();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(ring_pixel(field), kRing);
    game.run("key Shift+Tab\nkey Tab");
    check("the ring round the field");
    EXPECT_EQ(ring_pixel(field), kRing);
    game.run("key Tab");
    check("the ring round the confirm button");
    EXPECT_NE(ring_pixel(field), kRing);
    game.run("tick 3");
    check("the button animating inside its ring");
    game.run("click 20 380");
    check("the ring gone with a click");
}

} // namespace
