// Text-field fonts on Windows: the face GDI chooses for the name the movie
// gives (its own substitutes included), with its glyph outlines read through
// GetGlyphOutlineW in font units and handed to the same outline builder as
// on Linux. A bold definition asks GDI for a bold face; where the family
// has none GDI emboldens the outlines itself.

#include "player/fonts/FontLibrary.h"
#include "player/fonts/FontNames.h"

#include "player/fonts/FontOutline.h"

#include "base/Utf16.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fonts {

struct FontFace::Handle {
    HDC dc = nullptr; // the library's; not owned
    HFONT font = nullptr;
    int em = 0; // font units per em: the height the font was created at
    ~Handle() {
        if (font)
            DeleteObject(font);
    }
};

struct FontLibrary::Library {
    HDC dc = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces; // by family and style

    // The face GDI chooses for `family` (its substitutes included).
    FontFace* load(std::string_view family, FontWeight weight, FontSlant slant);

    Library() : dc(CreateCompatibleDC(nullptr)) {}
    ~Library() {
        faces.clear(); // before the DC they draw through
        if (dc)
            DeleteDC(dc);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

namespace {

// Windows' wide characters are UTF-16 units.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

HFONT create_font(std::u16string_view family, int height, FontWeight weight, FontSlant slant) {
    LOGFONTW description{};
    description.lfHeight = -height; // negative: the em, not the cell
    description.lfWeight = weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = slant == FontSlant::Italic ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_OUTLINE_PRECIS;
    description.lfQuality = ANTIALIASED_QUALITY;
    std::size_t const length = std::min<std::size_t>(family.size(), LF_FACESIZE - 1);
    std::copy_n(family.data(), length, reinterpret_cast<char16_t*>(description.lfFaceName));
    return CreateFontIndirectW(&description);
}

double fixed(FIXED value) {
    return value.value + value.fract / 65536.0;
}

// One glyph's contours in the GGO_NATIVE layout: per contour a header with
// its start point, then runs of lines and of quadratic B-splines, whose
// consecutive off-curve points have an on-curve point midway.
void decompose(const std::vector<char>& data, GlyphOutlineBuilder& outline) {
    std::size_t at = 0;
    while (data.size() - at >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::copy_n(data.data() + at, sizeof header, reinterpret_cast<char*>(&header));
        if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof header ||
            header.cb > data.size() - at) {
            outline.clear();
            return;
        }
        double const start_x = fixed(header.pfxStart.x), start_y = fixed(header.pfxStart.y);
        outline.move_to(start_x, start_y);
        double pen_x = start_x, pen_y = start_y;
        std::size_t curve = at + sizeof header;
        std::size_t const end = at + header.cb;
        while (end - curve >= offsetof(TTPOLYCURVE, apfx)) {
            WORD type = 0;
            WORD count = 0;
            std::copy_n(data.data() + curve, sizeof type, reinterpret_cast<char*>(&type));
            std::copy_n(data.data() + curve + sizeof type, sizeof count,
                        reinterpret_cast<char*>(&count));
            std::size_t const points = curve + offsetof(TTPOLYCURVE, apfx);
            if (count * sizeof(POINTFX) > end - points) {
                outline.clear();
                return;
            }
            std::vector<POINTFX> point(count);
            std::copy_n(data.data() + points, count * sizeof(POINTFX),
                        reinterpret_cast<char*>(point.data()));
            if (type == TT_PRIM_LINE) {
                for (const POINTFX& p : point) {
                    pen_x = fixed(p.x), pen_y = fixed(p.y);
                    outline.line_to(pen_x, pen_y);
                }
            } else if (type == TT_PRIM_QSPLINE) {
                for (std::size_t i = 0; i + 1 < point.size(); ++i) {
                    double const cx = fixed(point[i].x), cy = fixed(point[i].y);
                    double x = fixed(point[i + 1].x), y = fixed(point[i + 1].y);
                    if (i + 2 < point.size())
                        x = (cx + x) / 2, y = (cy + y) / 2;
                    outline.conic_to(cx, cy, x, y);
                    pen_x = x, pen_y = y;
                }
            } else if (type == TT_PRIM_CSPLINE) {
                for (std::size_t i = 0; i + 2 < point.size(); i += 3) {
                    pen_x = fixed(point[i + 2].x), pen_y = fixed(point[i + 2].y);
                    outline.cubic_to(fixed(point[i].x), fixed(point[i].y), fixed(point[i + 1].x),
                                     fixed(point[i + 1].y), pen_x, pen_y);
                }
            }
            curve = points + count * sizeof(POINTFX);
        }
        if (pen_x != start_x || pen_y != start_y)
            outline.line_to(start_x, start_y);
        at = end;
    }
}

} // namespace

FontFace::FontFace(std::unique_ptr<Handle> handle, std::string family, std::string file,
                   bool embolden)
    : m_handle(std::move(handle)), m_family(std::move(family)), m_file(std::move(file)),
      m_embolden(embolden) {
    SelectObject(m_handle->dc, m_handle->font);
    TEXTMETRICW metrics{};
    if (m_handle->em > 0 && GetTextMetricsW(m_handle->dc, &metrics) && metrics.tmAscent > 0) {
        m_ascent = static_cast<double>(metrics.tmAscent) / m_handle->em;
        m_descent = static_cast<double>(metrics.tmDescent) / m_handle->em;
    }
}

FontFace::~FontFace() = default;

bool FontFace::has_glyph(char32_t code) const {
    if (code > 0xFFFF) // GetGlyphIndicesW knows only the basic plane
        return false;
    SelectObject(m_handle->dc, m_handle->font);
    wchar_t const unit = static_cast<wchar_t>(code);
    WORD index = 0xFFFF;
    if (GetGlyphIndicesW(m_handle->dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    return index != 0xFFFF && index != 0;
}

const FontGlyph& FontFace::glyph(char32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end())
        return found->second;
    FontGlyph& glyph = m_glyphs[code];
    if (m_handle->em <= 0)
        return glyph;
    // A character GDI lacks draws as the face's missing glyph, as on Linux.
    UINT character = code <= 0xFFFF && has_glyph(code) ? static_cast<UINT>(code) : 0;
    UINT format = GGO_NATIVE | GGO_UNHINTED;
    if (character == 0)
        format |= GGO_GLYPH_INDEX;
    SelectObject(m_handle->dc, m_handle->font);
    MAT2 const identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    DWORD const size =
        GetGlyphOutlineW(m_handle->dc, character, format, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return glyph;
    double const scale = 1.0 / m_handle->em;
    glyph.advance = metrics.gmCellIncX * scale;
    GlyphOutlineBuilder outline(glyph.outline, scale);
    if (size > 0) {
        std::vector<char> data(size);
        if (GetGlyphOutlineW(m_handle->dc, character, format, &metrics, size, data.data(),
                             &identity) == GDI_ERROR)
            outline.clear();
        else
            decompose(data, outline);
    }
    outline.finish();
    return glyph;
}

// The DC is made at once (it is cheap); fonts wait for the first text field.
FontLibrary::FontLibrary() : m_library(std::make_unique<Library>()) {}

FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Library::load(std::string_view family, FontWeight weight, FontSlant slant) {
    if (!dc)
        return nullptr;
    std::u16string const name = base::utf8_to_utf16(family);
    // Created once small to learn the face's design units, then again at
    // exactly that height, so outlines come in font units as FreeType's do.
    HFONT probe = create_font(name, 1024, weight, slant);
    if (!probe)
        return nullptr;
    SelectObject(dc, probe);
    UINT const metrics_size = GetOutlineTextMetricsW(dc, 0, nullptr);
    int em = 0;
    if (metrics_size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<char> metrics(metrics_size);
        auto* outline_metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data());
        if (GetOutlineTextMetricsW(dc, metrics_size, outline_metrics))
            em = static_cast<int>(outline_metrics->otmEMSquare);
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(probe);
    if (em <= 0) // not an outline font
        return nullptr;

    auto handle = std::make_unique<FontFace::Handle>();
    handle->dc = dc;
    handle->em = em;
    handle->font = create_font(name, em, weight, slant);
    if (!handle->font)
        return nullptr;
    SelectObject(dc, handle->font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE - 1, chosen); // the last unit stays the terminator
    std::string const chosen_family =
        base::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(chosen)));
    std::string const key = lower(chosen_family) + (weight == FontWeight::Bold ? "+bold" : "") +
                            (slant == FontSlant::Italic ? "+italic" : "");
    if (auto found = faces.find(key); found != faces.end())
        return found->second.get();
    auto face = std::make_unique<FontFace>(std::move(handle), chosen_family, "", false);
    FontFace* raw = face.get();
    faces.emplace(key, std::move(face));
    return raw;
}

FontFace* FontLibrary::choose(std::string_view name, FontWeight weight, FontSlant slant) {
    std::string const family = without_cyr_suffix(name);
    // GDI answers every name with some face, its substitutes included.
    FontFace* chosen = m_library->load(family.empty() ? "Arial" : family, weight, slant);
    return chosen;
}

} // namespace fonts
