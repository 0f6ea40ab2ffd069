#pragma once

// Draws what the player shows: the stage's display list walked into the
// renderer's draw items under the "ShowAll" mapping, at device resolution.
// It keeps the picture and draws again only what changed: the walk is
// cheap next to rasterizing, so each request walks the display list,
// condenses each item into a fingerprint with the box it can paint, and
// redraws only the boxes of items that changed, appeared or went away
// (all of it when the size changed). A screen at rest costs one walk. The
// items at the foot of the list that stay as they are wait in a backdrop
// (Backdrop.h), so that what moves over them is all that is drawn.

#include "player/picture/Backdrop.h"
#include "player/picture/ChangedArea.h"
#include "player/picture/ItemBounds.h"
#include "player/picture/MovieGlyphs.h"
#include "player/render/DrawList.h"
#include "player/stage/Stage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace picture {

enum class Redraw : uint8_t { IfChanged, Always };

// Where the focused field's caret was last found, for the field as its
// fingerprint describes it.
struct CaretPlace {
    bool known = false;
    uint64_t field_print = 0;
    double x = 0; // in the field's own pixels
    double top = 0;
    double bottom = 0;
};

class FrameDrawer {
  public:
    explicit FrameDrawer(const movie::Movie& movie);

    // Brings picture() up to date with `stage` in a view of `width` x
    // `height` device pixels (a HiDPI view has more of them than logical
    // pixels, and the stage is fitted to them, so it stays crisp). Returns
    // the boxes drawn anew: none when nothing changed, the whole picture
    // for Redraw::Always.
    std::vector<raster::PixelBox> draw(stage::Stage& stage, int width, int height,
                                       Redraw redraw = Redraw::IfChanged);

    // Strokes by the rasterizer's short cuts (the default) or its plain walk.
    void set_stroke_method(raster::StrokeMethod method) { m_renderer.set_stroke_method(method); }
    // The picture as of the last draw().
    const raster::Bitmap& picture() const { return m_picture; }
    // The drawing budget's accounting for the last draw() (DrawWork.h): the
    // work its items weighed, and how many were left out past the budget
    // (reported once, when a frame first goes past it).
    uint64_t work() const { return m_work; }
    std::size_t items_cut() const { return m_items_cut; }

  private:
    // Brings the backdrop to show the first `depth` items, drawing it
    // again where they changed; marks the items drawn.
    void update_backdrop(swf::Rgba background, std::span<const render::DrawItem> items,
                         std::span<const raster::PixelBox> reach, std::span<const ShownItem> shown,
                         std::span<const std::size_t> entries_end, std::size_t depth,
                         std::vector<bool>& drawn);

    MovieGlyphs m_glyphs;
    ItemBounds m_bounds{m_glyphs};
    render::Renderer m_renderer;
    raster::Bitmap m_picture;
    bool m_drawn = false;           // m_picture shows m_shown
    std::vector<ShownItem> m_shown; // what m_picture shows
    Backdrop m_backdrop;
    BackdropDepth m_depth;
    CaretPlace m_caret_place;
    uint64_t m_work = 0;
    std::size_t m_items_cut = 0;
    bool m_over = false; // the frame before went past the budget
    // What the frame before's items weighed, by their prints (whole
    // weights only: an item cut by the budget is weighed again).
    std::unordered_map<uint64_t, uint64_t> m_weighed;
    int m_weighed_width = 0, m_weighed_height = 0;
};

} // namespace picture
