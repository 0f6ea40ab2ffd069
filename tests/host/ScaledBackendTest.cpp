// davizo --scale N: the program in a window N times larger plays exactly as
// on a desktop scaled by N, drawn at the larger size (not stretched) and
// answering the pointer at the same places of the picture.

#include "ProgramFixture.h"

#include "host/ScaledBackend.h"

namespace hosttest {
namespace {

using namespace std::chrono_literals;

using ScaledWindow = ProgramRun;

// A stage point in the window's logical pixels: "ShowAll" scales by 400/550 and centres.
constexpr ui::Point window_point(double x, double y) {
    return {x * 400 / 550, (400 - 400 * 400 / 550.0) / 2 + y * 400 / 550};
}
constexpr ui::Point kStartArrow = window_point(385, 320);
constexpr ui::Point kPromptField = window_point(250, 140);

void click(ui::HeadlessBackend& backend, std::chrono::milliseconds when, ui::Point p) {
    backend.inject_at(when, ui::MouseMove{p});
    backend.inject_at(when, ui::ButtonDown{p});
    backend.inject_at(when + 10ms, ui::ButtonUp{p});
}

ui::Point times(ui::Point p, double factor) {
    return {p.x * factor, p.y * factor};
}

TEST_F(ScaledWindow, IsDrawnAsOnADesktopScaledByTheSameFactor) {
    for (int factor : {2, 3}) {
        SCOPED_TRACE(factor);
        ui::HeadlessBackend desktop(factor);
        ASSERT_EQ(run_until_closed(desktop, 4s), 0);

        ui::HeadlessBackend screen;
        host::ScaledBackend scaled(screen, factor);
        screen.inject_at(4s, ui::Close{});
        ASSERT_EQ(host::run_program(scaled, resources()), 0);

        EXPECT_EQ(screen.description().client_size, (ui::Size{398 * factor, 398 * factor}))
            << "the native window is that much larger";
        EXPECT_EQ(screen.description().left, desktop.description().left)
            << "where the description places it";
        ASSERT_EQ(screen.last_frame().size, desktop.last_frame().size);
        EXPECT_TRUE(screen.last_frame().pixels == desktop.last_frame().pixels)
            << "the movie drawn at the window's pixels, as the HiDPI path draws it";
    }
}

TEST_F(ScaledWindow, PointerPositionsMeetThePictureWhereTheyWouldUnscaled) {
    constexpr int kFactor = 2;
    // The start arrow, then into the prompt field and a count typed, clicked
    // where the scaled window's pixels show those spots.
    ui::HeadlessBackend screen;
    host::ScaledBackend scaled(screen, kFactor);
    click(screen, 3900ms, times(kStartArrow, kFactor));
    click(screen, 4000ms, times(kPromptField, kFactor));
    screen.inject_at(4100ms, ui::TextInput{"7"});
    screen.inject_at(4500ms, ui::Close{});
    ASSERT_EQ(host::run_program(scaled, resources()), 0);

    // The same on a desktop scaled by 2, clicked at the logical points.
    ui::HeadlessBackend desktop(kFactor);
    click(desktop, 3900ms, kStartArrow);
    click(desktop, 4000ms, kPromptField);
    desktop.inject_at(4100ms, ui::TextInput{"7"});
    ASSERT_EQ(run_until_closed(desktop, 4500ms), 0);

    EXPECT_TRUE(screen.last_frame().pixels == desktop.last_frame().pixels)
        << "the prompt with the typed count, as on a desktop scaled by 2";
    // And not the start screen still: the clicks reached the buttons.
    ASSERT_EQ(screen.last_frame().size, (ui::Size{796, 796}));
    ui::HeadlessBackend start(kFactor);
    ASSERT_EQ(run_until_closed(start, 4500ms), 0);
    EXPECT_FALSE(screen.last_frame().pixels == start.last_frame().pixels);
}

TEST_F(ScaledWindow, PastesFromTheScreensClipboard) {
    constexpr int kFactor = 2;
    ui::HeadlessBackend screen;
    host::ScaledBackend scaled(screen, kFactor);
    ASSERT_NE(scaled.clipboard(), nullptr);
    screen.clipboard()->set_text(ui::Selection::Clipboard, "42");
    click(screen, 3900ms, times(kStartArrow, kFactor));
    click(screen, 4000ms, times(kPromptField, kFactor));
    screen.inject_at(4100ms, ui::KeyDown{ui::ctrl_key('V')});
    screen.inject_at(4500ms, ui::Close{});
    ASSERT_EQ(host::run_program(scaled, resources()), 0);

    // As if the count had been typed on a desktop scaled by 2.
    ui::HeadlessBackend desktop(kFactor);
    click(desktop, 3900ms, kStartArrow);
    click(desktop, 4000ms, kPromptField);
    desktop.inject_at(4100ms, ui::TextInput{"42"});
    ASSERT_EQ(run_until_closed(desktop, 4500ms), 0);
    EXPECT_TRUE(screen.last_frame().pixels == desktop.last_frame().pixels)
        << "the pasted count in the field";
}

// The letterboxed client area of a screen-sized frame, cut out.
ui::Image middle(const ui::Image& screen, ui::Size part) {
    ui::Image out = ui::Image::filled(part, ui::Rgba{});
    int const x0 = (screen.size.width - part.width) / 2;
    int const y0 = (screen.size.height - part.height) / 2;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            out.set(x, y, screen.at(x0 + x, y0 + y));
    return out;
}

TEST_F(ScaledWindow, OnTheWholeScreenItIsDrawnAtTheScreensSizeLetterboxedAndAnswersThePointer) {
    constexpr ui::Size kScreen{1920, 1080};
    constexpr double kFit = 1080.0 / 398;
    // On the screen from the start: the start arrow clicked where the
    // screen shows it, then the field and a count.
    ui::HeadlessBackend screen;
    screen.set_screen(kScreen);
    host::ScaledBackend scaled(screen, 1, true);
    auto on_screen = [&](ui::Point p) { return ui::Point{420 + p.x * kFit, p.y * kFit}; };
    click(screen, 3900ms, on_screen(kStartArrow));
    click(screen, 4000ms, on_screen(kPromptField));
    screen.inject_at(4100ms, ui::TextInput{"7"});
    screen.inject_at(4500ms, ui::Close{});
    ASSERT_EQ(host::run_program(scaled, resources()), 0);
    EXPECT_TRUE(screen.fullscreen());
    ASSERT_EQ(screen.last_frame().size, kScreen);
    EXPECT_EQ(screen.last_frame().at(10, 500), ui::kButtonFace) << "the bars beside it";
    EXPECT_EQ(screen.last_frame().at(1910, 500), ui::kButtonFace);

    // As a desktop scaled to the screen's height draws it.
    ui::HeadlessBackend desktop(kFit);
    click(desktop, 3900ms, kStartArrow);
    click(desktop, 4000ms, kPromptField);
    desktop.inject_at(4100ms, ui::TextInput{"7"});
    ASSERT_EQ(run_until_closed(desktop, 4500ms), 0);
    ASSERT_EQ(desktop.last_frame().size, (ui::Size{1080, 1080}));
    EXPECT_TRUE(middle(screen.last_frame(), {1080, 1080}).pixels == desktop.last_frame().pixels)
        << "the prompt with the typed count, at the screen's size";
}

TEST_F(ScaledWindow, F11GoesToTheWholeScreenAndBack) {
    ui::HeadlessBackend screen;
    screen.set_screen({1280, 1024});
    host::ScaledBackend scaled(screen, 1);
    screen.inject_at(1000ms, ui::KeyDown{{ui::Key::F11}});
    screen.inject_at(1500ms, ui::Close{});
    ASSERT_EQ(host::run_program(scaled, resources()), 0);
    EXPECT_EQ(screen.last_frame().size, (ui::Size{1280, 1024}));

    ui::HeadlessBackend back;
    back.set_screen({1280, 1024});
    host::ScaledBackend window(back, 1);
    back.inject_at(1000ms, ui::KeyDown{{ui::Key::F11}});
    back.inject_at(1200ms, ui::KeyDown{{ui::Key::F11}});
    back.inject_at(1500ms, ui::Close{});
    ASSERT_EQ(host::run_program(window, resources()), 0);
    EXPECT_FALSE(back.fullscreen());
    EXPECT_EQ(back.last_frame().size, (ui::Size{398, 398})) << "the fixed window again";
}

} // namespace
} // namespace hosttest
