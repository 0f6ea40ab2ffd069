#pragma once

// Glyph outlines from the system's font packages, read at build time
// through fontconfig (to find the file of a family and style) and FreeType
// (to read it). Outlines come out on the movie's em square of 1024 units,
// y downwards, in quadratic pieces only: a face with cubic outlines has
// each cubic split into quadratics.

#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content {

struct EmPoint {
    double x = 0;
    double y = 0;
};

// A straight piece when `curved` is false (then `control` is unused).
struct EmSegment {
    bool curved = false;
    EmPoint control;
    EmPoint to;
};

struct EmContour {
    EmPoint start;
    std::vector<EmSegment> segments;
};

struct EmBox {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct GlyphOutline {
    std::vector<EmContour> contours; // empty for a space
    double advance = 0;              // em units, unrounded
    EmBox box() const;               // all zero for an empty outline
};

// How a face is bent to stand in for the one the movie names: widened or
// narrowed by `x_scale` (outline and advance), then made heavier by
// `embolden_x` and `embolden_y` em units of added width and height, keeping
// the outline's left edge and its lowest point where they were.
struct FaceShaping {
    double x_scale = 1.0;
    double y_scale = 1.0;
    double embolden_x = 0;
    double embolden_y = 0;
};

class GlyphSource {
  public:
    // Finds `family` in `style` ("Bold", "Black", ...) through fontconfig.
    // A substitute face is refused: the matched family and style must be
    // the ones asked for.
    static base::Result<GlyphSource> open(const std::string& family, const std::string& style);

    GlyphSource(GlyphSource&&) noexcept;
    GlyphSource& operator=(GlyphSource&&) noexcept;
    ~GlyphSource();

    // The outline of one character, an error when the face has no glyph
    // for it.
    base::Result<GlyphOutline> glyph(char32_t code, const FaceShaping& shaping = {}) const;

    // The advance in whole pixels at `ppem` pixels to the em, hinted by
    // the face's own instructions the way a system text rasterizer lays
    // text out: at ppem = a height in twips this is the advance in twips
    // that an authoring tool stores for that height. Faces without hinting
    // give their advance rounded.
    base::Result<int32_t> hinted_advance(char32_t code, uint32_t ppem) const;

    const std::string& file() const { return m_file; }
    const std::string& family() const { return m_family; }

  private:
    struct Face;
    explicit GlyphSource(std::unique_ptr<Face> face, std::string file, std::string family);

    std::unique_ptr<Face> m_face;
    std::string m_file;
    std::string m_family;
};

} // namespace content
