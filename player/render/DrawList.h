#pragma once

// The draw interface: the stage hands over a flat list of what to draw, in
// draw order (bottom first), each item with its full matrix to device
// pixels and its composed colour transform; the renderer draws it into a
// pixel buffer. Nothing here knows the display list: whoever walks it
// composes the matrices (view * parent * ... * item) and colour transforms
// and fills in the items.

#include "player/fonts/FontLibrary.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"
#include "player/render/MorphShapes.h"
#include "player/render/StaticText.h"
#include "player/render/TextField.h"
#include "player/render/Transform.h"
#include "swf/Tags.h"

#include <cstdint>
#include <span>

namespace render {

enum class DrawKind { Shape, Morph, StaticText, TextField };

struct DrawItem {
    DrawKind kind = DrawKind::Shape;
    // Shape: the decoded shape. Morph: the shape decoded at the placement's
    // ratio (movie::decode_morph), or leave it null and give `morph` and
    // `ratio` to have it decoded here.
    const movie::ShapeGeometry* geometry = nullptr;
    const swf::DefineMorphShape* morph = nullptr;
    uint16_t ratio = 0;
    // StaticText: the record and where its fonts' glyphs are.
    const swf::DefineText* text = nullptr;
    const GlyphSource* glyphs = nullptr;
    // TextField: the field as it stands.
    const TextFieldView* field = nullptr;

    Matrix matrix;        // the item's own pixels -> device pixels
    ColorTransform color; // composed down the display list
};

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
