#pragma once

// The drawing budget: what drawing one frame may cost, like the action
// budget for a tick's scripts. Each item's work is weighed before it is
// drawn, in the rasterizer's own units: the edges it takes in, the rows
// each edge crosses (its share of the rows' coverage sums and, for
// strokes, of their sample lines) and the pixels each pass composites. A
// frame whose items weigh more than the budget is drawn up to the item
// that would pass it; the rest wait for a frame that fits.
//
// The weights are at most about nanoseconds of the rasterizer on the
// machine of docs/performance.md (bench/hostile, "Draw/*": the worst
// movies there spend 0.55 ns of CPU a unit, the game's screens 0.08, a
// field's characters about 0.9), so that the budget bounds the time a
// frame's drawing takes without measuring any.

#include "player/movie/ShapeGeometry.h"
#include "player/render/DrawList.h"

#include <cstdint>

namespace picture {

constexpr uint64_t kEdgeWork = 24;           // an edge taken in: cut, sorted, its rows found
constexpr uint64_t kRowWork = 4;             // a row a fill's edge crosses
constexpr uint64_t kStrokeRowWork = 24;      // a row a stroke's outline edge crosses (sampled)
constexpr uint64_t kPixelWork = 1;           // a pixel a pass composites
constexpr uint64_t kCharacterWork = 100;     // a text field's character laid out and drawn
constexpr uint64_t kPixelsPerCharacter = 16; // the fewest a character shows in

// A frame's drawing: about 50 ms of work, and on top of it each pixel of
// the picture covered kPassesPerPixel times, so that a larger view of the
// same screen (HiDPI, --scale) gets the room its pixels need.
constexpr uint64_t kDrawWorkPerFrame = 50'000'000;
constexpr uint64_t kPassesPerPixel = 24;

uint64_t draw_budget(int width, int height);

// The work of drawing `item` (render::DrawItem::matrix to device pixels)
// where it can paint, `reach`: for a morph shape `geometry` stands for it
// (its outline at rest). Counting stops once it passes `limit`, so that
// weighing an item costs no more than the budget lets it draw.
uint64_t item_work(const render::DrawItem& item, const movie::ShapeGeometry* geometry,
                   raster::PixelBox reach, uint64_t limit);

} // namespace picture
