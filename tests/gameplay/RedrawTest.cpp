// The frame drawer keeps its picture and draws again only what changed:
// the kept picture must always be the picture a whole redraw would give,
// a screen at rest must cost no drawing, and the start screen's moving
// arrow must redraw only where the arrow is.

#include "game/Characters.h"
#include "player/picture/DrawWork.h"
#include "player/picture/FrameDrawer.h"
#include "player/render/ShowAll.h"
#include "tests/gameplay/GameSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gameplay::GameSession;
using gameplay::pixels_differing;

// Draws the stage with a drawer that keeps its picture and with one that
// draws it whole, and compares.
class TwoDrawers {
  public:
    explicit TwoDrawers(int side)
        : m_side(side), m_kept(*gameplay::embedded_movie()), m_whole(*gameplay::embedded_movie()) {}

    void check(stage::Stage& stage, const std::string& when) {
        m_kept.draw(stage, m_side, m_side);
        m_whole.draw(stage, m_side, m_side, picture::Redraw::Always);
        ASSERT_EQ(pixels_differing(m_kept.picture(), m_whole.picture()), 0)
            << when << " at " << m_side << " x " << m_side;
    }

  private:
    int m_side;
    picture::FrameDrawer m_kept;
    picture::FrameDrawer m_whole;
};

TEST(GameplayRedraw, PicturesDrawnWhereTheyChangedEqualWholePicturesThroughAGame) {
    REQUIRE_MOVIE();
    // 333 maps stage pixels onto device pixels unevenly.
    for (int side : {400, 333}) {
        GameSession game(7);
        TwoDrawers drawers(side);
        for (int tick = 0; tick < 75; ++tick) {
            drawers.check(game.stage(), "title tick " + std::to_string(tick));
            game.run("tick");
        }
        game.to_prompt();
        game.run("tick 3");
        drawers.check(game.stage(), "the prompt");
        game.run("click 250 140\ntext 4");
        drawers.check(game.stage(), "the prompt with a count typed");
        game.confirm("4");
        for (int tick = 0; tick < 400 && game.frame() != 80; ++tick) {
            // The crosshair follows the pointer; now and then a shot at
            // the plate in flight.
            if (tick % 11 == 6 && game.stage().find("_root.cell2.cell"))
                game.run("click-on _root.cell2.cell");
            else
                game.run("pointer " + std::to_string(40 + (tick * 37) % 470) + " " +
                         std::to_string(30 + (tick * 53) % 340));
            drawers.check(game.stage(), "game tick " + std::to_string(tick));
            game.run("tick");
        }
        ASSERT_EQ(game.frame(), 80);
        for (int tick = 0; tick < 5; ++tick) {
            drawers.check(game.stage(), "results tick " + std::to_string(tick));
            game.run("tick");
        }
    }
}

TEST(GameplayRedraw, AScreenAtRestIsNotDrawnAgain) {
    REQUIRE_MOVIE();
    GameSession game;
    picture::FrameDrawer drawer(*gameplay::embedded_movie());
    auto at_rest = [&](const char* screen) {
        EXPECT_FALSE(drawer.draw(game.stage(), 400, 400).empty()) << screen;
        EXPECT_TRUE(drawer.draw(game.stage(), 400, 400).empty()) << screen;
        // A new size is a new picture.
        std::vector<raster::PixelBox> const whole{{0, 0, 300, 300}};
        EXPECT_EQ(drawer.draw(game.stage(), 300, 300), whole) << screen;
    };
    game.run("tick 10");
    at_rest("title");
    game.to_prompt();
    at_rest("prompt");
    game.confirm("2");
    game.run("tick 5");
    at_rest("play");
}

TEST(GameplayRedraw, TheStartScreenRedrawsOnlyWhereItsArrowMoves) {
    REQUIRE_MOVIE();
    GameSession game;
    game.to_start_screen();
    game.run("tick 2");
    picture::FrameDrawer drawer(*gameplay::embedded_movie());
    constexpr int kSide = 400;
    drawer.draw(game.stage(), kSide, kSide);

    // The arrow's clip inside the start button.
    const stage::Instance* button = nullptr;
    for (const auto& [key, child] : game.stage().root_instance().children)
        if (child->character && child->character->id == game::id::kStartButton)
            button = child.get();
    ASSERT_NE(button, nullptr);
    const stage::Instance* clip = nullptr;
    for (const auto& [key, child] : button->children)
        if (child->character && child->character->id == game::id::kOrangeArrowClip)
            clip = child.get();
    ASSERT_NE(clip, nullptr);

    // The arrow's box in device pixels, where it was before the tick and
    // after it, with the drawer's allowance for anti-aliasing.
    movie::Matrix const view = render::show_all(kSide, kSide);
    auto arrow_box = [&] {
        auto bounds = game.stage().stage_bounds(*clip);
        EXPECT_TRUE(bounds.has_value());
        movie::Point const a = view.apply({bounds->xmin, bounds->ymin});
        movie::Point const b = view.apply({bounds->xmax, bounds->ymax});
        return raster::PixelBox{static_cast<int>(a.x) - 4, static_cast<int>(a.y) - 4,
                                static_cast<int>(b.x) + 5, static_cast<int>(b.y) + 5};
    };
    int redraws = 0;
    long long redrawn = 0;
    for (int tick = 0; tick < 30; ++tick) {
        raster::PixelBox const before = arrow_box();
        game.run("tick");
        raster::PixelBox const allowed = before.united(arrow_box());
        for (const raster::PixelBox& box : drawer.draw(game.stage(), kSide, kSide)) {
            ++redraws;
            redrawn += box.area();
            EXPECT_EQ(box.intersected(allowed), box) << "tick " << tick;
        }
    }
    // The arrow does move, and what is drawn is a small part of the view.
    EXPECT_GT(redraws, 0);
    EXPECT_LT(redrawn, 30LL * kSide * kSide / 10);
}

TEST(GameplayRedraw, TheGamesScreensStayFarInsideTheDrawingBudgetAtEveryScale) {
    REQUIRE_MOVIE();
    // The window's 398 px a side at --scale 1 to 8, through the title, the
    // start screen, the prompt, a round and the results.
    for (int scale : {1, 2, 4, 8}) {
        const int side = 398 * scale;
        const uint64_t budget = picture::draw_budget(side, side);
        picture::FrameDrawer drawer(*gameplay::embedded_movie());
        GameSession game;
        uint64_t most = 0;
        auto look = [&](const char* when) {
            (void)drawer.draw(game.stage(), side, side, picture::Redraw::Always);
            EXPECT_EQ(drawer.items_cut(), 0u) << when << " at scale " << scale;
            most = std::max(most, drawer.work());
        };
        for (int t = 0; t < 75; t += 5) {
            game.run("tick 5");
            look("the title");
        }
        look("the start screen");
        game.to_prompt();
        look("the prompt");
        game.confirm("2");
        for (int t = 0; t < 20; ++t) {
            game.run("tick");
            look("a round");
        }
        game.finish_game(2, 1);
        look("the results");
        EXPECT_LT(most, budget / 4) << "scale " << scale;
    }
}

} // namespace
