// The program from start to end on a headless window system: the window
// the description asks for, the start screen after the title, exit codes,
// and the errors before the message loop.

#include "ProgramFixture.h"

#include "host/Resources.h"
#include "platform/com/GlobalMemory.h"
#include "platform/ui/MessageBox.h"
#include "player/movie/LoadedMovie.h"
#include "player/picture/FrameDrawer.h"

#include <algorithm>

namespace hosttest {
namespace {

using namespace std::chrono_literals;

// The player's picture of the embedded movie after `ticks` frame ticks, at
// `side` x `side` device pixels.
raster::Bitmap reference_picture(int ticks, int side) {
    auto movie = movie::load_movie_bytes(*host::find_resource("MOVIE"));
    EXPECT_FALSE(movie.is_error());
    stage::Stage stage(movie.release_value(), 1);
    for (int i = 0; i < ticks; ++i)
        stage.frame_tick();
    picture::FrameDrawer drawer(stage.movie());
    drawer.draw(stage, side, side, picture::Redraw::Always);
    return drawer.picture();
}

// Pixels of `frame` that differ from `picture` over the frame's area.
int differing_pixels(const ui::Image& frame, const raster::Bitmap& picture);

// The fewest pixels by which `frame` differs from the pictures after
// `first` to `last` ticks: the start button's arrow loops, so the picture
// depends on the exact tick the window was closed on.
int best_match(const ui::Image& frame, int first, int last, int side) {
    int best = frame.size.width * frame.size.height;
    for (int ticks = first; ticks <= last; ++ticks)
        best = std::min(best, differing_pixels(frame, reference_picture(ticks, side)));
    return best;
}

int differing_pixels(const ui::Image& frame, const raster::Bitmap& picture) {
    int differing = 0;
    for (int y = 0; y < frame.size.height; ++y)
        for (int x = 0; x < frame.size.width; ++x) {
            ui::Rgba const a = frame.at(x, y);
            raster::Pixel const b = picture.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return differing;
}

using Program = ProgramRun;

TEST_F(Program, OpensTheDescribedWindowAndEndsWithZeroWhenClosed) {
    ui::HeadlessBackend backend;
    EXPECT_EQ(run_until_closed(backend, 1s), 0);
    const ui::TopLevelDescription& window = backend.description();
    EXPECT_EQ(window.caption, "davizo by Zorize");
    EXPECT_EQ(window.client_size, (ui::Size{398, 398}));
    EXPECT_EQ(window.left, 192);
    EXPECT_EQ(window.top, 114);
    EXPECT_EQ(window.icon.size, (ui::Size{32, 32})) << "MAINICON";
    EXPECT_EQ(window.background, ui::kButtonFace);
    EXPECT_TRUE(backend.message_boxes().empty())
        << "the player's events are dropped without a fuss";
    EXPECT_EQ(backend.last_frame().size, (ui::Size{398, 398}));
}

TEST_F(Program, ShowsTheStartScreenAfterFourSeconds) {
    ui::HeadlessBackend backend;
    ASSERT_EQ(run_until_closed(backend, 4s), 0);
    // The title runs 75 ticks into the start screen, which waits there. The
    // window shows the 400 x 400 player cut to its 398 x 398 client area.
    EXPECT_EQ(best_match(backend.last_frame(), 75, 81, 400), 0);
    EXPECT_GT(differing_pixels(backend.last_frame(), reference_picture(40, 400)), 1000)
        << "and not a frame of the title sequence";
}

TEST_F(Program, ScaledDisplayGetsTheWindowAndDrawingAtItsScale) {
    ui::HeadlessBackend backend(2.0);
    ASSERT_EQ(run_until_closed(backend, 4s), 0);
    EXPECT_EQ(backend.description().client_size, (ui::Size{398, 398}))
        << "logical size as described";
    ASSERT_EQ(backend.last_frame().size, (ui::Size{796, 796}));
    EXPECT_EQ(best_match(backend.last_frame(), 75, 81, 800), 0)
        << "drawn at device resolution, not stretched";
}

TEST_F(Program, ClosingAtAnyMomentEndsWithZero) {
    for (std::chrono::milliseconds moment : {0ms, 120ms, 2000ms, 3750ms, 6000ms}) {
        SCOPED_TRACE(moment.count());
        ui::HeadlessBackend backend;
        EXPECT_EQ(run_until_closed(backend, moment), 0);
        EXPECT_FALSE(backend.is_open());
        EXPECT_TRUE(backend.message_boxes().empty());
    }
}

// Closing in the middle of a game: after typing at the prompt, and with a
// plate in flight.
TEST_F(Program, ClosingDuringAGameEndsWithZero) {
    // A stage point in the window: "ShowAll" scales by 400/550 and centres.
    auto at = [](double x, double y) {
        return ui::Point{x * 400 / 550, (400 - 400 * 400 / 550.0) / 2 + y * 400 / 550};
    };
    auto click = [](ui::HeadlessBackend& backend, std::chrono::milliseconds when, ui::Point p) {
        backend.inject_at(when, ui::MouseMove{p});
        backend.inject_at(when, ui::ButtonDown{p});
        backend.inject_at(when + 10ms, ui::ButtonUp{p});
    };
    for (std::chrono::milliseconds moment : {4250ms, 4700ms, 6000ms}) {
        SCOPED_TRACE(moment.count());
        ui::HeadlessBackend backend;
        click(backend, 3900ms, at(385, 320)); // the start arrow
        click(backend, 4000ms, at(250, 140)); // the prompt field
        backend.inject_at(4100ms, ui::TextInput{"3"});
        click(backend, 4300ms, at(440, 250)); // confirm: the first plate is thrown
        EXPECT_EQ(run_until_closed(backend, moment), 0);
        EXPECT_FALSE(backend.is_open());
        EXPECT_TRUE(backend.message_boxes().empty());
    }
}

TEST_F(Program, FailedCopyOfTheStoredStateStartsThePlayerEmpty) {
    ui::HeadlessBackend backend;
    com::set_global_memory_limit(0);
    int const code = run_until_closed(backend, 1s);
    com::set_global_memory_limit(std::nullopt);
    EXPECT_EQ(code, 0) << "silent: no error";
    EXPECT_TRUE(backend.message_boxes().empty());
    const ui::Image& frame = backend.last_frame();
    ASSERT_EQ(frame.size, (ui::Size{398, 398}));
    EXPECT_EQ(frame.at(200, 200), (ui::Rgba{0xFF, 0xFF, 0xFF, 0xFF})) << "no movie plays";
}

} // namespace
} // namespace hosttest
