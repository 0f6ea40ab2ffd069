// What the player shows and how it is driven: the stage fitted by
// "ShowAll" both ways, at device resolution, frame ticks at the movie's
// rate, and pictures only when the stage changed.

#include "PlayerHarness.h"

#include "player/avm/Convert.h"

#include <cmath>

namespace controltest {
namespace {

using namespace std::chrono_literals;

constexpr ui::Rgba kBackground{0xF2, 0xFF, 0xFF, 0xFF};
constexpr ui::Rgba kBlack{0, 0, 0, 0xFF};

// The whole stage covered by one black rectangle, resting on frame 1.
fixture::MovieBuilder full_stage_movie() {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 0, 0, 550, 400)};
    movie.frames = {{fixture::place(1, 1), fixture::script("stop();")}};
    return movie;
}

using ShowAllMapping = PlayerHarness;

TEST_F(ShowAllMapping, PointerPositionsMapBackToStagePixels) {
    start(full_stage_movie());
    struct Case {
        com::RECT bounds;
        ui::Point view;
        movie::Point expected;
    };
    // 400 x 400: scale 400/550, the stage's 290.9 px of height centred.
    double const s = 400.0 / 550.0;
    double const band = (400 - 400 * s) / 2;
    const Case cases[] = {
        {{0, 0, 400, 400}, {0, band}, {0, 0}},
        {{0, 0, 400, 400}, {200, 200}, {275, 200}},
        {{0, 0, 400, 400}, {400, 400 - band}, {550, 400}},
        {{0, 0, 400, 400}, {100, 10}, {100 / s, (10 - band) / s}}, // above the stage: negative y
        // A window as wide as the stage and twice as high: scale 1, centred vertically.
        {{0, 0, 550, 800}, {10, 210}, {10, 10}},
        // Wider than high: the fit is by height, centred horizontally.
        {{0, 0, 1100, 400}, {275 + 20, 30}, {20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.x << "," << c.view.y << " in "
                                        << c.bounds.width() << "x" << c.bounds.height());
        ASSERT_EQ(player().SetObjectRects(&c.bounds, &c.bounds), com::S_OK);
        m_windows.send(player().window(), ui::MouseMove{c.view});
        EXPECT_NEAR(stage().pointer().x, c.expected.x, 1e-9);
        EXPECT_NEAR(stage().pointer().y, c.expected.y, 1e-9);
    }
}

TEST_F(ShowAllMapping, StageIsScaledAndCentredOnTheBackground) {
    start(full_stage_movie());
    run_for(100ms);
    const ui::Image& frame = m_backend.last_frame();
    ASSERT_EQ(frame.size, (ui::Size{400, 400}));
    // The stage covers rows 54.5 to 345.5: rows above and below show the background.
    for (int x : {0, 200, 399}) {
        EXPECT_EQ(frame.at(x, 53), kBackground);
        EXPECT_EQ(frame.at(x, 56), kBlack);
        EXPECT_EQ(frame.at(x, 344), kBlack);
        EXPECT_EQ(frame.at(x, 347), kBackground);
    }
}

class HiDpiView : public PlayerHarness {
  protected:
    HiDpiView() : PlayerHarness(2.0) {}
};

TEST_F(HiDpiView, PictureIsDrawnAtDeviceResolution) {
    start(full_stage_movie());
    run_for(100ms);
    const ui::Image& frame = m_backend.last_frame();
    ASSERT_EQ(frame.size, (ui::Size{800, 800})) << "twice the pixels, not a stretched 400 x 400";
    // The edge at 54.5 logical px lies at 109.1 device px: crisp to the device pixel.
    EXPECT_EQ(frame.at(400, 108), kBackground);
    EXPECT_EQ(frame.at(400, 110), kBlack);
    EXPECT_EQ(frame.at(400, 689), kBlack);
    EXPECT_EQ(frame.at(400, 692), kBackground);
    // Pointer positions stay logical.
    m_windows.send(player().window(), ui::MouseMove{{200, 200}});
    EXPECT_NEAR(stage().pointer().x, 275, 1e-9);
}

using FrameTicks = PlayerHarness;

TEST_F(FrameTicks, TimerAdvancesTheMovieTwentyTimesASecond) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 0, 0, 10, 10)};
    movie.frames = {{fixture::place(1, 1)}, {}, {}, {}, {}};
    start(movie);
    run_for(1025ms);
    EXPECT_EQ(stage().ticks(), 20u);
    // 20 ticks over a loop of 5 frames: back on frame 1.
    EXPECT_EQ(avm::display_text(stage().read("_root._currentframe")), "1");
}

TEST_F(FrameTicks, NoNewPictureWhileTheStageIsUnchanged) {
    start(full_stage_movie());
    run_for(1025ms);
    EXPECT_EQ(stage().ticks(), 20u);
    EXPECT_EQ(player().pictures(), 1) << "one picture, then nothing moved";
    int const frames = m_backend.frames_presented();
    run_for(1025ms);
    EXPECT_EQ(player().pictures(), 1);
    EXPECT_EQ(m_backend.frames_presented(), frames);
}

TEST_F(FrameTicks, NewPictureOnEveryTickThatMovesSomething) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 0, 0, 10, 10)};
    movie.frames = {{fixture::place(1, 1, 0, 0)}, {fixture::move(1, 100, 0)}};
    start(movie);
    run_for(1025ms);
    // The first paint, then each of the 20 ticks moves the rectangle.
    EXPECT_EQ(player().pictures(), 21);
}

TEST_F(FrameTicks, CloseStopsTicksAndTakesTheWindowAway) {
    start(full_stage_movie());
    ui::WindowId const window = player().window();
    ASSERT_TRUE(m_windows.is_window(window));
    EXPECT_TRUE(m_site->active);
    ASSERT_EQ(m_player->Close(com::OLECLOSE_NOSAVE), com::S_OK);
    EXPECT_FALSE(m_windows.is_window(window));
    EXPECT_FALSE(m_site->active) << "the site hears the deactivation";
    com::HWND handle{};
    EXPECT_TRUE(com::FAILED(player().GetWindow(&handle)));
    run_for(500ms);
    EXPECT_EQ(stage().ticks(), 0u);
}

using SpokenFields = PlayerHarness;

TEST_F(SpokenFields, WhatTheDynamicFieldsOnTheStageShowIsAnnouncedWhenItChanges) {
    m_backend.set_announces(true);
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::field(1, "score", false), fixture::field(2, "note", false),
                         fixture::field(3, "col", true, "typed"),
                         fixture::field(4, "hidden", false)};
    // The score changes on the third tick and then rests.
    movie.frames = {{fixture::place(1, 1, 10, 10), fixture::place(2, 2, 10, 40),
                     fixture::place(3, 3, 10, 70), fixture::place(4, 4, -300, 10),
                     fixture::script("score = 0; note = \"good\"; hidden = \"off stage\";")},
                    {},
                    {fixture::script("score = 1; stop();")}};
    start(movie);
    run_for(500ms);
    EXPECT_EQ(m_backend.announced(), (std::vector<std::string>{"0\ngood", "1\ngood"}));
}

} // namespace
} // namespace controltest
