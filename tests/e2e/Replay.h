#pragma once

// The game played on a stage of its own, the way an end-to-end test plays
// it in the window, to know what the window should show: the same clicks
// (in window pixels), the same typing, and the pictures the player would
// draw from there on.

#include "platform/ui/Image.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace e2e {

// The player's view: the control's 400 x 400 pixels.
inline constexpr int kViewSide = 400;

class Replay {
  public:
    Replay();

    stage::Stage& stage() { return *m_stage; }
    void until_frame(int frame);
    // Press and release at a point of the window's client area.
    void click(int window_x, int window_y);
    void type(std::string_view text);
    void key(stage::EditKey key) { m_stage->press_key(key); }
    // The pictures after 0, 1, ... `count` - 1 further frame ticks, the
    // view drawn at `scale` device pixels per window pixel.
    std::vector<raster::Bitmap> upcoming(int count, int scale = 1);
    // The same with the view `side` device pixels across.
    std::vector<raster::Bitmap> upcoming_sized(int count, int side);

  private:
    std::unique_ptr<stage::Stage> m_stage;
    std::unique_ptr<picture::FrameDrawer> m_drawer;
};

// A stage point as the nearest window pixel the pointer can be sent to.
struct WindowPoint {
    int x = 0;
    int y = 0;
};
WindowPoint window_point(double stage_x, double stage_y);

// Pixels of `shot` whose colour differs from `picture` by more than a
// rounding step in any channel.
int differing_pixels(const ui::Image& shot, const raster::Bitmap& picture);
// The middle square of `side` pixels of a screen at least that high, where
// a fullscreen window's client area lies letterboxed.
ui::Image middle_square(const ui::Image& screen, int side);
// Polls `capture` until the middle square of `side` pixels of what it
// takes shows one of `pictures` within `tolerance` pixels, or `timeout`
// has passed; the fewest pixels by which the last screenshot differed.
int wait_for_middle(const std::function<std::optional<ui::Image>()>& capture,
                    const std::vector<raster::Bitmap>& pictures, int side, int tolerance,
                    std::chrono::milliseconds timeout);
int differing_pixels(const ui::Image& shot, const ui::Image& other);

// Plays a window on the whole of a `screen_width` x `screen_height` screen
// from the title to the prompt, as the Linux and Windows fullscreen tests
// both do: the letterbox beside the client area, the start screen drawn at
// the screen's height in the middle, a click on the start arrow at its place
// there (`click_at` sends one to a window pixel), then the prompt.
void expect_fullscreen_reaches_the_prompt(const std::function<std::optional<ui::Image>()>& capture,
                                          const std::function<void(WindowPoint)>& click_at,
                                          int screen_width, int screen_height, int match_tolerance);

} // namespace e2e
