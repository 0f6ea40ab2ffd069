// The buttons of the screens as the user meets them on the real movie: the
// title's arrow takes no clicks, the arrows look the same however the
// pointer treats them, the play-again button answers anywhere in its
// invisible rectangle, and a stretched arrow tip is not part of a button.

#include "GameSession.h"

#include "player/picture/FrameDrawer.h"

#include <optional>

namespace {

using gameplay::GameSession;
using gameplay::pixels_differing;

constexpr uint16_t kTitleArrowClip = 24;
constexpr uint16_t kStartButton = 29;
constexpr uint16_t kConfirmButton = 34;
constexpr uint16_t kPlayAgainButton = 54;

// The picture at the stage's own size, so that a stage pixel is a picture
// pixel.
raster::Bitmap stage_picture(GameSession& game) {
    picture::FrameDrawer drawer(*gameplay::embedded_movie());
    drawer.draw(game.stage(), 550, 400, picture::Redraw::Always);
    return drawer.picture();
}

const stage::Instance* on_main_timeline(GameSession& game, uint16_t character) {
    for (const auto& [key, child] : game.stage().root_instance().children)
        if (child->character && child->character->id == character)
            return child.get();
    return nullptr;
}

// The frame of the arrow animation clip inside a start or confirm button.
std::optional<int> arrow_frame(GameSession& game, uint16_t button) {
    const stage::Instance* b = on_main_timeline(game, button);
    if (!b)
        return std::nullopt;
    for (const auto& [key, child] : b->children)
        if (child->kind == stage::InstanceKind::Clip)
            return child->frame;
    return std::nullopt;
}

std::optional<stage::ButtonState> button_state(GameSession& game, uint16_t button) {
    const stage::Instance* b = on_main_timeline(game, button);
    return b ? std::optional(b->button_state) : std::nullopt;
}

movie::Point stage_point(GameSession& game, uint16_t character, double dx, double dy) {
    const stage::Instance* object = on_main_timeline(game, character);
    EXPECT_NE(object, nullptr) << "nothing shows character " << character;
    return object ? game.stage().full_matrix(*object).apply(movie::Point{dx, dy}) : movie::Point{};
}

std::string pointer_at(movie::Point p) {
    return "pointer " + std::to_string(p.x) + " " + std::to_string(p.y);
}

} // namespace

TEST(GameplayScreens, ClicksOnTheTitleArrowDoNothing) {
    REQUIRE_MOVIE();
    GameSession game;
    // Once the arrow is wholly on stage (frame 39) until the last title
    // frame, a click on its body every frame.
    game.run("tick 38");
    for (int frame = 39; frame <= 75; ++frame) {
        ASSERT_EQ(game.frame(), frame);
        ASSERT_NE(on_main_timeline(game, kTitleArrowClip), nullptr) << frame;
        game.click_character(kTitleArrowClip, 35, 0);
        EXPECT_EQ(game.frame(), frame) << "a click on the arrow moved the main timeline";
        EXPECT_TRUE(game.stage().root_instance().playing) << frame;
        game.run("tick");
    }
    EXPECT_EQ(game.frame(), 76);
    EXPECT_EQ(game.text("_root.p"), "") << "no script ran: the game's counters are unset";
    // The same spot on the start button is live.
    game.click_character(kStartButton, 35, 0);
    EXPECT_EQ(game.frame(), 77);
}

TEST(GameplayScreens, HoveringOrPressingTheArrowButtonsChangesNothingInTheirLook) {
    REQUIRE_MOVIE();
    const struct {
        uint16_t button;
        const char* name;
        double dx, dy; // inside the arrow at rest, from the button's origin
    } cases[] = {{kStartButton, "start", 35, 0}, {kConfirmButton, "confirm", 10, 0}};
    for (const auto& c : cases) {
        GameSession idle, touched;
        for (GameSession* g : {&idle, &touched}) {
            g->run("tick 75");
            if (c.button == kConfirmButton)
                g->click_character(kStartButton, 35, 0);
            g->run("pointer 5 5");
        }
        // Frame by frame through more than a cycle of the animation: over,
        // then held down, then over again; never released on the button.
        const movie::Point over = stage_point(touched, c.button, c.dx, c.dy);
        touched.run(pointer_at(over));
        EXPECT_EQ(button_state(touched, c.button), stage::ButtonState::Over) << c.name;
        for (int step = 0; step < 25; ++step) {
            if (step == 8)
                touched.run("press");
            if (step == 16)
                touched.run("pointer 5 5\nrelease\n" + pointer_at(over));
            if (step >= 8 && step < 16) {
                EXPECT_EQ(button_state(touched, c.button), stage::ButtonState::Down) << c.name;
            }
            EXPECT_EQ(arrow_frame(touched, c.button), arrow_frame(idle, c.button))
                << c.name << " step " << step;
            EXPECT_EQ(pixels_differing(stage_picture(idle), stage_picture(touched)), 0)
                << c.name << " button at step " << step;
            idle.run("tick");
            touched.run("tick");
        }
        EXPECT_EQ(idle.frame(), touched.frame()) << c.name << ": never released on the button";
    }
}

TEST(GameplayScreens, PlayAgainAnswersAnywhereInItsRectangleAwayFromTheWords) {
    REQUIRE_MOVIE();
    // Button coordinates: the rectangle spans x -69.70..70.25, y -17.75..18.25;
    // the words x -66.15..66.25, y -6.75..15.45.
    const struct {
        double dx, dy;
        bool works;
    } cases[] = {
        {0, -13, true},
        {-68.5, 0, true},
        {69, 17, true},
        {-69, -17, true},
        {68.5, -16, true},
        {0, -21, false},
        {0, 21.5, false},
        {-73, 0, false},
        {84, 0, false},
        // Beside the rectangle, inside the stored box of the words (which
        // reaches to x 79.75) but away from their glyphs.
        {72, 0, false},
        {76, 5, false},
    };
    for (const auto& c : cases) {
        GameSession game;
        game.start_game("1");
        game.run("until _root._currentframe == 80");
        ASSERT_NE(on_main_timeline(game, kPlayAgainButton), nullptr);
        const movie::Point at = stage_point(game, kPlayAgainButton, c.dx, c.dy);
        game.run("click " + std::to_string(at.x) + " " + std::to_string(at.y));
        EXPECT_EQ(game.frame(), c.works ? 77 : 80) << "(" << c.dx << ", " << c.dy << ")";
    }
}

TEST(GameplayScreens, TheStretchedTipOfAnArrowIsNotPartOfItsButton) {
    REQUIRE_MOVIE();
    const struct {
        uint16_t button;
        const char* name;
        double tip_dx, tip_dy;   // inside the fully stretched arrow only
        double body_dx, body_dy; // inside the arrow at rest
        raster::Pixel colour;    // of the arrow's fill
        int leaves_to;
    } cases[] = {
        {kStartButton, "start", 80, 1.45, 35, 0, {0xFF, 0xCC, 0x66, 0xFF}, 77},
        // The blue arrow's record sits at (-7.90, -0.80) in the button.
        {kConfirmButton, "confirm", 50, -0.05, 10, 0, {0x33, 0x66, 0xFF, 0xFF}, 78},
    };
    for (const auto& c : cases) {
        GameSession game;
        if (c.button == kStartButton) {
            game.to_start_screen();
        } else {
            game.to_prompt();
            game.run("click 250 140\ntext 3");
        }
        const int screen = game.frame();
        // Full stretch: frame 10 of the animation.
        for (int i = 0; i < 25 && arrow_frame(game, c.button) != 10; ++i)
            game.run("tick");
        ASSERT_EQ(arrow_frame(game, c.button), 10) << c.name;
        const movie::Point tip = stage_point(game, c.button, c.tip_dx, c.tip_dy);
        const raster::Bitmap shown = stage_picture(game);
        const int px = static_cast<int>(tip.x), py = static_cast<int>(tip.y);
        ASSERT_TRUE(px >= 0 && py >= 0 && px < shown.width() && py < shown.height());
        EXPECT_EQ(shown.at(px, py), c.colour) << c.name << ": the tip is drawn there";
        game.run("click " + std::to_string(tip.x) + " " + std::to_string(tip.y));
        EXPECT_EQ(game.frame(), screen) << c.name << ": a click on the stretched tip";
        if (c.button == kConfirmButton) {
            EXPECT_EQ(game.text("_root.col"), "3") << "the confirm script did not run";
        }
        game.click_character(c.button, c.body_dx, c.body_dy);
        EXPECT_EQ(game.frame(), c.leaves_to) << c.name << ": a click on the arrow's body";
    }
}
