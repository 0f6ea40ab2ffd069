/*
 * Runs the embedded movie on a private stage to produce the pictures a window ought to show, and
 * counts the pixels by which screenshots miss them. Clicks and typing change the stage at once,
 * but time passes there only through frame ticks. A test therefore moves the replay to the wanted
 * frame, draws a run of upcoming pictures, and accepts a screenshot close enough to one of them,
 * which spares it from matching the program's clock exactly.
 */
#include "Replay.h"

#include "host/Resources.h"
#include "player/avm/Convert.h"
#include "player/movie/LoadedMovie.h"
#include "player/render/ShowAll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

namespace e2e {

// Both members stay null when the movie is missing or fails to load, and the other methods need
// them set.
Replay::Replay() {
    auto bytes = host::find_resource("MOVIE");
    if (!bytes) {
        ADD_FAILURE() << "the build embeds no movie";
        return;
    }
    auto movie = movie::load_movie_bytes(*bytes);
    if (movie.is_error()) {
        ADD_FAILURE() << movie.error().describe();
        return;
    }
    std::shared_ptr<const movie::Movie> shared = movie.release_value();
    // The drawer must be built first: the next line moves `shared` away and leaves it null.
    m_drawer = std::make_unique<picture::FrameDrawer>(*shared);
    m_stage = std::make_unique<stage::Stage>(std::move(shared), 1);
}

// Checks before ticking, so a stage already at `frame` does not advance. The limit of 10000 ticks
// turns an unreachable frame into a test failure instead of an endless loop.
void Replay::until_frame(int frame) {
    for (int ticks = 0; ticks < 10000; ++ticks) {
        if (avm::to_number(m_stage->read("_root._currentframe")) == frame)
            return;
        m_stage->frame_tick();
    }
    ADD_FAILURE() << "the replay never reached frame " << frame;
}

// The inverse of window_point(), apart from its rounding. No tick passes here.
void Replay::click(int window_x, int window_y) {
    movie::Point const at = render::view_to_stage(
        {static_cast<double>(window_x), static_cast<double>(window_y)}, kViewSide, kViewSide);
    m_stage->pointer_move({at.x, at.y});
    m_stage->pointer_press();
    m_stage->pointer_release();
}

void Replay::type(std::string_view text) {
    m_stage->type_text(text);
}

std::vector<raster::Bitmap> Replay::upcoming(int count, int scale) {
    return upcoming_sized(count, kViewSide * scale);
}

// Ticks between pictures but not before the first, so 60 pictures advance the stage by 59 ticks.
// It stays at the last one, and a second call without input starts from that same state.
std::vector<raster::Bitmap> Replay::upcoming_sized(int count, int side) {
    std::vector<raster::Bitmap> pictures;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            m_stage->frame_tick();
        m_drawer->draw(*m_stage, side, side, picture::Redraw::Always);
        pictures.push_back(m_drawer->picture());
    }
    return pictures;
}

WindowPoint window_point(double stage_x, double stage_y) {
    movie::Matrix const view = render::show_all(kViewSide, kViewSide);
    movie::Point const p = view.apply({stage_x, stage_y});
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

namespace {

// A channel gap of 1 passes and 2 counts; alpha is not compared.
template <typename A, typename B> bool differs(const A& a, const B& b) {
    return std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
}

} // namespace

// Compares only the overlap from the top left corner: a 398-pixel shot ignores the last two rows
// and columns of a 400-pixel picture.
int differing_pixels(const ui::Image& shot, const raster::Bitmap& picture) {
    int differing = 0;
    for (int y = 0; y < shot.size.height && y < picture.height(); ++y)
        for (int x = 0; x < shot.size.width && x < picture.width(); ++x)
            differing += differs(shot.at(x, y), picture.at(x, y));
    return differing;
}

// On a 1280 x 1024 screen with `side` 1024 the copy starts at (128, 0).
ui::Image middle_square(const ui::Image& screen, int side) {
    ui::Image out = ui::Image::filled({side, side}, ui::Rgba{});
    int const x0 = (screen.size.width - side) / 2;
    int const y0 = (screen.size.height - side) / 2;
    for (int y = 0; y < side && y0 + y < screen.size.height; ++y)
        for (int x = 0; x < side && x0 + x < screen.size.width; ++x)
            out.set(x, y, screen.at(x0 + x, y0 + y));
    return out;
}

int wait_for_middle(const std::function<std::optional<ui::Image>()>& capture,
                    const std::vector<raster::Bitmap>& pictures, int side, int tolerance,
                    std::chrono::milliseconds timeout) {
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    int best = std::numeric_limits<int>::max();
    do {
        if (auto shot = capture()) {
            ui::Image const square = middle_square(*shot, side);
            // Starts afresh for each screenshot, so the result describes the last one taken; it
            // stays at the maximum if no capture succeeds.
            best = std::numeric_limits<int>::max();
            for (const raster::Bitmap& picture : pictures)
                best = std::min(best, differing_pixels(square, picture));
            if (best <= tolerance)
                return best;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return best;
}

int differing_pixels(const ui::Image& shot, const ui::Image& other) {
    int differing = 0;
    for (int y = 0; y < shot.size.height && y < other.size.height; ++y)
        for (int x = 0; x < shot.size.width && x < other.size.width; ++x)
            differing += differs(shot.at(x, y), other.at(x, y));
    return differing;
}

void expect_fullscreen_reaches_the_prompt(const std::function<std::optional<ui::Image>()>& capture,
                                          const std::function<void(WindowPoint)>& click_at,
                                          int screen_width, int screen_height,
                                          int match_tolerance) {
    // The client area at the screen's height, the 400 x 400 view behind it
    // at the same scale.
    int const side = screen_height;
    // At a height of 1024 the scale is about 2.573, which makes the view 1029 pixels wide.
    double const fit = static_cast<double>(side) / 398;
    int const view = static_cast<int>(std::lround(kViewSide * fit));
    // Some pixels of the text fields differ by a step of rounding at any
    // size; the tolerance grows with the area.
    int const tolerance = 8 * match_tolerance;
    auto matches = [&](const std::vector<raster::Bitmap>& pictures, std::chrono::seconds timeout) {
        return wait_for_middle(capture, pictures, side, tolerance, timeout);
    };
    if (auto shot = capture()) {
        EXPECT_EQ(shot->at(10, screen_height / 2), ui::kButtonFace) << "letterboxed";
    }
    Replay replay;
    replay.until_frame(76);
    EXPECT_LE(matches(replay.upcoming_sized(60, view), std::chrono::seconds(15)), tolerance)
        << "the start screen";
    WindowPoint const start = window_point(385, 320);
    // The letterbox offset is added to x after scaling: on 1280 x 1024, window x 280 becomes 128 +
    // 720.4, so 848.
    click_at({static_cast<int>(std::lround((screen_width - side) / 2 + start.x * fit)),
              static_cast<int>(std::lround(start.y * fit))});
    // The replay takes the unscaled point, since its click() maps from the 400-pixel view whatever
    // size is drawn.
    replay.click(start.x, start.y);
    EXPECT_LE(matches(replay.upcoming_sized(60, view), std::chrono::seconds(5)), tolerance)
        << "the prompt screen";
}

} // namespace e2e
