#pragma once

// Where a display item can paint: the box around its outlines (taken from
// the outlines themselves, since stored bounds rectangles can be wrong),
// and that box in device pixels. Boxes of a character's own pixels are
// kept per character, as characters do not change.

#include "player/movie/Character.h"
#include "player/movie/Geometry.h"
#include "player/raster/Bitmap.h"
#include "player/render/StaticText.h"
#include "player/stage/DisplayWalk.h"

#include <optional>
#include <unordered_map>

namespace picture {

class ItemBounds {
  public:
    explicit ItemBounds(const render::GlyphSource& glyphs) : m_glyphs(glyphs) {}

    // The box of the item's own pixels it can paint; nothing when it
    // paints nothing.
    std::optional<movie::Bounds> local(const stage::DrawItem& item);

  private:
    // A character's box; for a morph shape its box at either end.
    struct Measured {
        std::optional<movie::Bounds> start;
        std::optional<movie::Bounds> end;
    };
    Measured measure(const stage::DrawItem& item) const;

    const render::GlyphSource& m_glyphs;
    std::unordered_map<const movie::Character*, Measured> m_known;
};

// `bounds` under `matrix` (own pixels to device pixels), rounded out and
// widened by the reach of anti-aliasing and of the thinnest line, cut to
// `picture`; the whole picture when the matrix makes no sense of it.
raster::PixelBox device_box(const movie::Bounds& bounds, const movie::Matrix& matrix,
                            raster::PixelBox picture);

} // namespace picture
