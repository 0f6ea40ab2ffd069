/*
 * Finds an installed face by exact family and style through fontconfig and reads its glyphs
 * through FreeType as contours of lines and quadratics. A successful open yields an object owning
 * the FreeType library and face. Each outline request loads a glyph into the face's single slot,
 * reshapes it there in place, and has FreeType walk it through callbacks that append to the
 * result. Advance requests reuse the same slot, so calls on one source must not run at the same
 * time even though they are const.
 */
#include "content/GlyphSource.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// FreeType works here in 26.6 fixed point: one em unit is 64 of its units,
// so the transforms and the emboldening keep 1/64 of a unit of precision
// until the glyph is rounded into the movie.
constexpr double kSubunits = 64.0;
constexpr double kEm = 1024.0;

// As unique_ptr deleters, this and the next struct release the fontconfig handles on each early
// return.
struct FcConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

// A pattern can hold several values for one object, such as a family name in several languages, so
// they are tried in turn until the index runs out. The comparison is exact, including case.
bool has_value(FcPattern* pattern, const char* object, const std::string& wanted) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        if (wanted == reinterpret_cast<const char*>(value))
            return true;
    return false;
}

// FreeType passes a callback only the new points, so the pen remembers where the last piece ended;
// a cubic needs that as its start.
struct Decomposer {
    std::vector<EmContour>* contours;
    EmPoint pen;
};

EmPoint em_point(const FT_Vector* v) {
    // FreeType's y runs upwards; the movie's downwards.
    return EmPoint{v->x / kSubunits, -v->y / kSubunits};
}

int on_move(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->pen = em_point(to);
    // The other callbacks append to the last contour, which relies on FreeType opening each
    // contour with a move. Returning 0 tells it to go on.
    d->contours->push_back(EmContour{d->pen, {}});
    return 0;
}

int on_line(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->pen = em_point(to);
    d->contours->back().segments.push_back(EmSegment{false, {}, d->pen});
    return 0;
}

int on_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->pen = em_point(to);
    d->contours->back().segments.push_back(EmSegment{true, em_point(control), d->pen});
    return 0;
}

EmPoint lerp(EmPoint a, EmPoint b, double t) {
    return EmPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A cubic in four quadratic pieces: each piece of the cubic (cut by de
// Casteljau) is replaced by the quadratic whose control point is the mean
// of the two where its end tangents meet, off by far less than a unit for
// glyph-sized curves.
int on_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    EmPoint p0 = d->pen, p1 = em_point(c1), p2 = em_point(c2), p3 = em_point(to);
    constexpr int kPieces = 4;
    // t takes the values 1/4, 1/3, 1/2 and 1 of the remaining curve, so each piece covers a
    // quarter of the original parameter range.
    for (int i = 0; i < kPieces; ++i) {
        // Cut off the first 1/(kPieces - i) of what remains.
        double t = 1.0 / (kPieces - i);
        EmPoint a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        EmPoint ab = lerp(a, b, t), bc = lerp(b, c, t), mid = lerp(ab, bc, t);
        EmPoint q0 = p0, q1 = a, q2 = ab, q3 = mid;
        // This is the mean of (3*q1 - q0)/2 and (3*q2 - q3)/2. For a cubic that is really a
        // quadratic in disguise it gives back the exact control point.
        EmPoint control{(3 * (q1.x + q2.x) - q0.x - q3.x) / 4,
                        (3 * (q1.y + q2.y) - q0.y - q3.y) / 4};
        d->contours->back().segments.push_back(EmSegment{true, control, q3});
        // What remains of the cubic is mid, bc, c and the unchanged p3.
        p0 = mid;
        p1 = bc;
        p2 = c;
    }
    // Storing p3 itself, not the computed mid, keeps floating-point error out of the next piece.
    d->pen = p3;
    return 0;
}

} // namespace

EmBox GlyphOutline::box() const {
    bool any = false;
    EmBox b;
    // The first point replaces the zero box; otherwise the origin would be counted as part of an
    // outline that does not reach it.
    auto include = [&](EmPoint p) {
        if (!any) {
            b = EmBox{p.x, p.y, p.x, p.y};
            any = true;
        }
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
    };
    for (const EmContour& c : contours) {
        include(c.start);
        EmPoint from = c.start;
        for (const EmSegment& s : c.segments) {
            if (s.curved) {
                // The curve's own extremes on each axis.
                for (int axis = 0; axis < 2; ++axis) {
                    double p0 = axis ? from.y : from.x, p1 = axis ? s.control.y : s.control.x;
                    double p2 = axis ? s.to.y : s.to.x;
                    // The derivative of a quadratic is zero at t = (p0 - p1) / den. For 0, 10, 0
                    // that is -10 / -20 = 0.5, where the curve reaches 5, so the box ends at 5 and
                    // not at the control point's 10. A zero den means constant speed along this
                    // axis, hence no turning point.
                    double den = p0 - 2 * p1 + p2;
                    if (den == 0)
                        continue;
                    double t = (p0 - p1) / den;
                    // Only turning points strictly inside the piece matter here, as both ends are
                    // included separately.
                    if (t > 0 && t < 1) {
                        EmPoint q = lerp(lerp(from, s.control, t), lerp(s.control, s.to, t), t);
                        include(q);
                    }
                }
            }
            include(s.to);
            from = s.to;
        }
    }
    return b;
}

struct GlyphSource::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face must go first: closing the library also destroys its open faces, and the face would
    // then be freed twice. Either pointer may still be null when opening stopped halfway.
    ~Face() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

GlyphSource::GlyphSource(std::unique_ptr<Face> face, std::string file, std::string family)
    : m_face(std::move(face)), m_file(std::move(file)), m_family(std::move(family)) {}
// The special members are defaulted here, where Face is complete, because unique_ptr needs the
// full type to delete it.
GlyphSource::GlyphSource(GlyphSource&&) noexcept = default;
GlyphSource& GlyphSource::operator=(GlyphSource&&) noexcept = default;
GlyphSource::~GlyphSource() = default;

base::Result<GlyphSource> GlyphSource::open(const std::string& family, const std::string& style) {
    const std::string what = family + " " + style;
    std::unique_ptr<FcConfig, FcConfigFree> config(FcInitLoadConfigAndFonts());
    if (!config)
        return base::Error{"fontconfig could not be initialised to find " + what, 0};
    std::unique_ptr<FcPattern, FcPatternFree> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitution steps have to run before the match, which expects a pattern completed by
    // them.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, FcPatternFree> match(
        FcFontMatch(config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return base::Error{"no font file found for " + what, 0};
    // Fontconfig answers with the nearest face when the wanted one is absent, so a successful
    // match alone proves nothing about the name.
    if (!has_value(match.get(), FC_FAMILY, family) || !has_value(match.get(), FC_STYLE, style))
        return base::Error{"the face " + what + " is not installed (only a substitute was found)",
                           0};
    FcChar8* file = nullptr;
    // One file can hold a collection of faces; the index picks the one that matched, with 0 as the
    // starting value.
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return base::Error{"fontconfig gave no file for " + what, 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The string belongs to the match pattern, so it is copied to outlive it.
    std::string path = reinterpret_cast<const char*>(file);

    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0)
        return base::Error{"FreeType could not be initialised", 0};
    if (FT_New_Face(face->library, path.c_str(), index, &face->face) != 0)
        return base::Error{"FreeType could not open " + path, 0};
    // The em size is checked here because glyph() divides by it.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0)
        return base::Error{path + " has no scalable outlines", 0};
    return GlyphSource(std::move(face), std::move(path), family);
}

base::Result<GlyphOutline> GlyphSource::glyph(char32_t code, const FaceShaping& shaping) const {
    FT_Face face = m_face->face;
    // Index 0 is the face's missing-glyph entry, so it counts as an error instead of drawing a
    // placeholder box.
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0)
        return base::Error{m_family + " has no glyph for character " + std::to_string(code), 0};
    // Unscaled loading gives font units, so the result does not depend on a pixel size left behind
    // by hinted_advance().
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return base::Error{
            m_family + ": glyph for character " + std::to_string(code) + " does not load", 0};
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return base::Error{
            m_family + ": glyph for character " + std::to_string(code) + " is no outline", 0};

    // For a face of 2048 units to the em this is 0.5.
    const double to_em = kEm / face->units_per_EM;
    GlyphOutline out;
    // Set before the empty-outline return, so a space still carries its width. Emboldening does
    // not add to it.
    out.advance = slot->metrics.horiAdvance * to_em * shaping.x_scale;

    FT_Outline* outline = &slot->outline;
    if (outline->n_points == 0)
        return out;
    // The matrix is 16.16 fixed point, hence the 65536. At 2048 units to the em and x_scale 1, one
    // font unit becomes 32 subunits.
    FT_Matrix scale{
        static_cast<FT_Fixed>(std::lround(to_em * kSubunits * shaping.x_scale * 65536.0)), 0, 0,
        static_cast<FT_Fixed>(std::lround(to_em * kSubunits * shaping.y_scale * 65536.0))};
    FT_Outline_Transform(outline, &scale);
    if (shaping.embolden_x > 0 || shaping.embolden_y > 0) {
        FT_BBox before{}, after{};
        FT_Outline_Get_BBox(outline, &before);
        FT_Outline_EmboldenXY(outline,
                              static_cast<FT_Pos>(std::lround(shaping.embolden_x * kSubunits)),
                              static_cast<FT_Pos>(std::lround(shaping.embolden_y * kSubunits)));
        FT_Outline_Get_BBox(outline, &after);
        // Moves the heavier outline so that its lower left corner is back where it was, leaving
        // the growth to the right and upwards.
        FT_Outline_Translate(outline, before.xMin - after.xMin, before.yMin - after.yMin);
    }

    Decomposer decomposer{&out.contours, {}};
    // Zeroed shift and delta make FreeType hand over the points unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = on_move;
    funcs.line_to = on_line;
    funcs.conic_to = on_conic;
    funcs.cubic_to = on_cubic;
    if (FT_Outline_Decompose(outline, &funcs, &decomposer) != 0)
        return base::Error{
            m_family + ": outline of character " + std::to_string(code) + " is damaged", 0};
    return out;
}

base::Result<int32_t> GlyphSource::hinted_advance(char32_t code, uint32_t ppem) const {
    FT_Face face = m_face->face;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0)
        return base::Error{m_family + " has no glyph for character " + std::to_string(code), 0};
    // A width of 0 tells FreeType to use the height for both directions.
    if (ppem == 0 || ppem > 0xFFFF || FT_Set_Pixel_Sizes(face, 0, ppem) != 0)
        return base::Error{m_family + " cannot be sized to " + std::to_string(ppem) + " pixels", 0};
    // Monochrome hinting runs the full instructions horizontally too, as
    // the system rasterizers of the authoring tools did; lighter modes
    // keep fractional widths and round them differently.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return base::Error{
            m_family + ": glyph for character " + std::to_string(code) + " does not load", 0};
    // The advance is in 26.6 fixed point: 1280 means 20 pixels.
    return static_cast<int32_t>(face->glyph->advance.x / 64);
}

} // namespace content
