#pragma once

// The draw interface: the stage hands over a flat list of what to draw, in
// draw order (bottom first), each item with its full matrix to device
// pixels and its composed colour transform; the renderer draws it into a
// pixel buffer. Nothing here knows the display list: whoever walks it
// composes the matrices (view * parent * ... * item) and colour transforms
// and fills in the items.

#include "player/fonts/FontLibrary.h"
#include "player/movie/ColorTransform.h"
#include "player/movie/DrawKind.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"
#include "player/render/MorphShapes.h"
#include "player/render/StaticText.h"
#include "player/render/TextField.h"
#include "swf/Tags.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

namespace render {

// What an item draws, one alternative per movie::DrawKind, in its order.
// The pointers are the movie's records (or the caller's); an item left
// null draws nothing.
struct ShapeItem {
    const movie::ShapeGeometry* geometry = nullptr; // decoded at load
};
struct MorphShapeItem {
    const swf::DefineMorphShape* morph = nullptr; // decoded here at `ratio`
    uint16_t ratio = 0;
};
struct StaticTextItem {
    const swf::DefineText* text = nullptr;
    const GlyphSource* glyphs = nullptr; // where its fonts' glyphs are
};
struct EditTextItem {
    const TextFieldView* field = nullptr; // the field as it stands
};
using ItemContent = std::variant<ShapeItem, MorphShapeItem, StaticTextItem, EditTextItem>;

struct DrawItem {
    ItemContent content;
    movie::Matrix matrix;        // the item's own pixels -> device pixels
    movie::ColorTransform color; // composed down the display list

    movie::DrawKind kind() const { return static_cast<movie::DrawKind>(content.index()); }
};

static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(movie::DrawKind::MorphShape),
                                              ItemContent>,
                   MorphShapeItem>);
static_assert(std::is_same_v<std::variant_alternative_t<
                                 static_cast<std::size_t>(movie::DrawKind::EditText), ItemContent>,
                             EditTextItem>);

// Draws lists of items; keeps the scratch memory of the rasterizer and the
// loaded system fonts between frames.
class Renderer {
  public:
    // Fills the whole target with the background colour, then draws; ends
    // the frame for the cache of flattened shapes.
    void draw_frame(swf::Rgba background, std::span<const DrawItem> items, raster::Bitmap& target);
    // Redraws only `box` of a picture drawn before: fills it with the
    // background and draws the items over it, clipped to it; the pixels
    // come out exactly as a whole frame would draw them. Leaves the cache
    // of flattened shapes to end_frame().
    void draw_region(swf::Rgba background, std::span<const DrawItem> items, raster::Bitmap& target,
                     raster::PixelBox box);
    // The same over what `box` of the target holds already: the items
    // below them drawn there before, in the same way.
    void draw_over(std::span<const DrawItem> items, raster::Bitmap& target, raster::PixelBox box);
    void draw(std::span<const DrawItem> items, raster::Bitmap& target);
    void draw(const DrawItem& item, raster::Bitmap& target);
    // For callers that draw without draw_frame: forgets the flattening of
    // shapes not drawn since the last call.
    void end_frame();
    // An item still shown but not drawn in this frame keeps what is cached
    // for it (FlattenCache::keep), so that end_frame() does not forget it.
    void keep(const DrawItem& item);

    fonts::FontLibrary& fonts() { return m_fonts; }

    // How strokes are united (Rasterizer::set_stroke_method): the short
    // cuts unless a test asks for the plain walk to compare against.
    void set_stroke_method(raster::StrokeMethod method) { m_rasterizer.set_stroke_method(method); }

  private:
    raster::Rasterizer m_rasterizer;
    fonts::FontLibrary m_fonts;
    FlattenCache m_flattened;
    MorphShapes m_morphs;
};

} // namespace render
