#pragma once

// The game played on a stage of its own, the way an end-to-end test plays
// it in the window, to know what the window should show: the same clicks
// (in window pixels), the same typing, and the pictures the player would
// draw from there on.

#include "platform/ui/Image.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"

#include <memory>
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
    // The pictures after 0, 1, ... `count` - 1 further frame ticks, the
    // view drawn at `scale` device pixels per window pixel.
    std::vector<raster::Bitmap> upcoming(int count, int scale = 1);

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
int differing_pixels(const ui::Image& shot, const ui::Image& other);

} // namespace e2e
