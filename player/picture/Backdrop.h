#pragma once

// The foot of the display list kept as a picture of its own. While a game
// is played the sky, the banner and the counters stay as they are and only
// the plate and the crosshair above them move; a box drawn again used to
// draw everything under them too. The frame drawer keeps the items at the
// foot of the list that have stayed as they are (the backdrop's depth)
// drawn alone in a second picture, and a changed box of the picture is
// that copied with only the items above it drawn over. Items composite one
// after the other, so the pixels are those of drawing them all at once.
//
// The depth follows where frames change:
//
//   items, bottom first:  marker sky banner counter | plate crosshair
//   first changed item:     ^ a new plate             ^ every frame
//                                   ^ a counter going up
//   depth:                4 (after kFramesToRaise frames)
//
// A frame that changes under the depth by itself (a new plate, a counter
// going up) is drawn into the backdrop where it changed. A change under
// the depth on two frames running (the title sequence, where everything
// moves) brings the depth down to it. So each frame counts by the higher
// of its own first change and that of the frame before.

#include "player/picture/ChangedArea.h"
#include "player/raster/Bitmap.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace picture {

class BackdropDepth {
  public:
    static constexpr int kFramesToRaise = 8;

    // The depth for a frame whose first changed item (counted from the
    // bottom) is `first_changed`; frames that change nothing are not told.
    std::size_t next(std::size_t first_changed);
    // After a whole redraw nothing is known of what changes.
    void reset() { *this = BackdropDepth(); }

  private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    std::size_t m_depth = 0;
    std::size_t m_previous = kNone; // the frame before's first change
    int m_watched = 0;              // frames since the depth last moved
    std::size_t m_floor = kNone;    // the lowest count among them
};

// Past this many pixels (a picture of 64 MB) no backdrop is kept: boxes are
// drawn from the background up, as without one.
constexpr long long kMaxBackdropPixels = 1LL << 24;

// The backdrop's pixels and the entries (ShownItem) of the items it shows.
struct Backdrop {
    raster::Bitmap picture;
    std::vector<ShownItem> shown;
};

} // namespace picture
