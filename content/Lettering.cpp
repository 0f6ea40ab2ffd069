/*
 * Builds the font and static text tags from two tables. For each font row it gathers the
 * characters of the texts that use the font, reads their outlines from an installed face, and
 * prepares advances as hinted widths or as one scale fitted to a line width. Each text row then
 * looks up its characters in the built font, so fonts come before texts. A glyph index has to mean
 * the same character in the sorted codes, the outlines and the text records. The first failure to
 * open or read a face ends the build.
 */
#include "content/Lettering.h"

#include "content/GlyphShape.h"
#include "content/GlyphSource.h"
#include "content/ShapeBuilder.h"
#include "game/Characters.h"
#include "swf/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace content {

namespace id = game::id;

namespace {

using Info = swf::DefineFontInfo2;
using F2 = swf::DefineFont2;

// Outlines produces two tags, the glyphs and then the name with the code table; Combined puts
// everything into a single DefineFont2.
enum class Form { Outlines, Combined };

// Hinted: the face is metric-compatible with the one the movie names, so
// its hinted advances are the stored ones. Fitted: a stand-in face whose
// advances are scaled so that each text keeps its line width.
enum class Advances { Hinted, Fitted };

struct FontPlan {
    uint16_t id;
    Form form;
    // This is the name written into the movie; family and style say which installed face supplies
    // the glyphs, and the two may differ.
    const char* name;
    uint8_t flags;
    const char* family; // nullptr: a name only, no glyphs
    const char* style;
    FaceShaping shaping;
    Advances advances;
    // A fitted font whose outlines are another's, widened by that font's
    // fit (the bold Impact is the regular one made heavier).
    uint16_t outlines_of;
};

// Arial Black and Impact are stood in for by Roboto (fonts-roboto-unhinted):
// Roboto Black, a little shorter, for the wide heavy Arial Black; Roboto
// Condensed Bold, stretched upwards towards Impact's tall lowercase and caps.
// The bold Impact carries 12 units more width and 7 more height.
const FontPlan kFonts[] = {
    {id::kTimesFont,
     Form::Outlines,
     "Times New Roman",
     Info::kShiftJis | Info::kBold | Info::kWideCodes,
     "Liberation Serif",
     "Bold",
     {},
     Advances::Hinted,
     0},
    {id::kArialFont,
     Form::Combined,
     "Arial",
     F2::kWideCodes | F2::kBold,
     "Liberation Sans",
     "Bold",
     {},
     Advances::Hinted,
     0},
    {id::kTimesCyrFont,
     Form::Combined,
     "Times New Roman Cyr",
     F2::kWideCodes | F2::kBold,
     nullptr,
     nullptr,
     {},
     Advances::Hinted,
     0},
    {id::kArialBlackFont,
     Form::Outlines,
     "Arial Black",
     Info::kShiftJis | Info::kBold | Info::kWideCodes,
     "Roboto",
     "Black",
     {1.0, 0.96, 0, 0},
     Advances::Fitted,
     0},
    {id::kImpactBoldFont,
     Form::Outlines,
     "Impact",
     Info::kShiftJis | Info::kBold | Info::kWideCodes,
     "Roboto Condensed",
     "Bold",
     {1.0, 1.11, 12, 7},
     Advances::Fitted,
     id::kImpactFont},
    {id::kImpactFont,
     Form::Outlines,
     "Impact",
     Info::kShiftJis | Info::kWideCodes,
     "Roboto Condensed",
     "Bold",
     {1.0, 1.11, 0, 0},
     Advances::Fitted,
     0},
};

struct Span {
    double from, to; // px
};

struct TextPlan {
    uint16_t id;
    // Read byte by byte as codes up to 255, so a multi-byte sequence would count as several
    // characters.
    const char* characters;
    uint16_t font;
    uint16_t height; // twips
    uint32_t color;
    double baseline;              // px
    double x_start;               // px
    std::optional<Span> bounds_x; // none: the glyphs' extent
    std::optional<Span> bounds_y;
    // For a fitted font, the first row with a positive width sets the scale for all texts in that
    // font.
    double line_width; // px, the width a fitted font is fitted to; 0 for "by the font"
};

const TextPlan kTexts[] = {
    {id::kCrosshairBar, "|", id::kTimesFont, 80, 0x000000, 3.65, 0, Span{0.3, 3.4}, Span{0.95, 4.5},
     0},
    {id::kCrosshairCaret, "^", id::kTimesFont, 80, 0x000000, 3.65, 0, Span{0.3, 4.85},
     Span{0.95, 3.65}, 0},
    {id::kCrosshairBars, "||-", id::kTimesFont, 80, 0x000000, 3.65, 0, Span{0.3, 5.6},
     Span{0.95, 4.5}, 0},
    {id::kCrosshairZero, "0", id::kTimesFont, 80, 0x000000, 3.65, 0, Span{0.15, 4.55},
     Span{0.95, 3.7}, 0},
    {id::kCrosshairOne, "-|1|-", id::kTimesFont, 80, 0x000000, 3.65, 0, Span{0.1, 8.95},
     Span{0.95, 4.5}, 0},
    {id::kZorizeText, "Zorize", id::kTimesFont, 540, 0x000000, 24.05, 0, std::nullopt, std::nullopt,
     0},
    {id::kPresentText, "present", id::kTimesFont, 540, 0x000000, 24.05, 0, Span{0.5, 102.75},
     Span{7.2, 29.8}, 0},
    {id::kPressToStartText, "press to start", id::kTimesFont, 320, 0x000000, 14.25, 0,
     Span{0.3, 99.2}, Span{4.25, 17.65}, 0},
    {id::kQuestionText, "How many plates do you want?", id::kTimesFont, 400, 0x000000, 17.8, 0,
     Span{0.4, 279.9}, Span{4.25, 22.1}, 0},
    {id::kBannerTitleText, "<<<<<<Zorize's plates>>>>>> ", id::kTimesFont, 640, 0xFF9900, 28.5, 0,
     std::nullopt, Span{6.8, 35.35}, 0},
    {id::kBannerShadowText, "<<<<<<Zorize's plates>>>>>> ", id::kTimesFont, 640, 0x000000, 28.5, 0,
     std::nullopt, Span{6.8, 35.35}, 0},
    {id::kPlayAgainText, "play again", id::kArialBlackFont, 480, 0x993333, 26.4, 0,
     Span{1.45, 147.4}, Span{9.1, 31.35}, 135.15},
    {id::kPlayAgainHoverText, "play again", id::kArialBlackFont, 480, 0xFFCCCC, 26.4, 0,
     Span{1.45, 147.4}, Span{9.1, 31.35}, 135.15},
    {id::kHitTheMarkText, "hit the mark", id::kImpactBoldFont, 300, 0x000000, 15.15, 0,
     Span{0.5, 83.55}, Span{3.25, 15.35}, 74.05},
    {id::kYourScoreText, "Your score:", id::kImpactFont, 1260, 0x000000, 63.55, 0,
     Span{-0.35, 328.45}, Span{13.75, 64.3}, 289.05},
    {id::kColonText, ":", id::kArialFont, 1920, 0x000000, 86.9, 7.1, Span{16.5, 99.05},
     Span{26.9, 86.9}, 0},
};

// One font's glyphs, in code order, with what the texts need of them.
struct BuiltFont {
    // Codes and outlines run in parallel. A name-only font gets no outlines, so a static text must
    // not use one.
    std::vector<uint16_t> codes;
    std::vector<GlyphOutline> outlines;
    double fit = 1.0;                                        // advance scale of a fitted font
    std::map<std::pair<uint16_t, uint16_t>, int32_t> hinted; // (code, height) -> twips
};

// The set drops repeats and sorts: "play again" has ten characters but yields eight codes. The
// ascending order is what the binary search in text_record() relies on. The cast keeps bytes from
// 128 up from turning negative.
std::vector<uint16_t> codes_of(uint16_t font) {
    std::set<uint16_t> codes;
    for (const TextPlan& t : kTexts)
        if (t.font == font)
            for (const char* c = t.characters; *c; ++c)
                codes.insert(static_cast<unsigned char>(*c));
    return {codes.begin(), codes.end()};
}

// An advance of 512 em units at height 480 and fit 1 gives 240 twips.
int32_t fitted_twips(double advance_em, double fit, uint16_t height) {
    return static_cast<int32_t>(std::lround(advance_em * fit * height / 1024.0));
}

// The advance scale at which the text's rounded advances add up to its
// line width: the smallest scale that reaches it, or the nearer of the two
// around it when one step of the rounding jumps over it.
double fit_advances(const std::vector<double>& advances_em, uint16_t height, double line_width_px) {
    const int32_t target = swf::px_to_twips(line_width_px);
    // Each advance is rounded before adding, because the text records store whole twips; rounding
    // the sum instead could miss the real line width.
    auto width = [&](double fit) {
        int32_t sum = 0;
        for (double a : advances_em)
            sum += fitted_twips(a, fit, height);
        return sum;
    };
    // Widths never shrink as the scale grows, so bisection works. The answer is confined to
    // 0.25..4; a target beyond that range ends up at one of the limits.
    double low = 0.25, high = 4.0;
    // Sixty halvings shrink the interval to about the precision of a double, leaving low and high
    // on the two sides of the rounding step.
    for (int i = 0; i < 60; ++i) {
        double mid = (low + high) / 2;
        (width(mid) >= target ? high : low) = mid;
    }
    // With a target of 2703, widths of 2702 and 2705 select low; 2701 and 2705 are equally far
    // off, and a tie goes to high.
    return std::abs(width(low) - target) < std::abs(width(high) - target) ? low : high;
}

const FontPlan& plan_of(uint16_t font) {
    for (const FontPlan& f : kFonts)
        if (f.id == font)
            return f;
    VERIFY(false);
    return kFonts[0];
}

// Null means that no text prescribes a width for this font, and advance_fit() then falls back to a
// scale of 1.
const TextPlan* fitting_text(uint16_t font) {
    for (const TextPlan& t : kTexts)
        if (t.font == font && t.line_width > 0)
            return &t;
    return nullptr;
}

base::Result<double> advance_fit(const FontPlan& plan, const GlyphSource& source) {
    const TextPlan* text = fitting_text(plan.id);
    if (plan.advances != Advances::Fitted || !text)
        return 1.0;
    // Advances are measured at x_scale 1 because the fit found here takes the place of the plan's
    // x_scale in build_font().
    FaceShaping natural = plan.shaping;
    natural.x_scale = 1.0;
    std::vector<double> advances;
    // Repeated characters are added once per occurrence, since the whole line has to come out at
    // the target width.
    for (const char* c = text->characters; *c; ++c)
        advances.push_back(TRY(source.glyph(static_cast<unsigned char>(*c), natural)).advance);
    return fit_advances(advances, text->height, text->line_width);
}

base::Result<BuiltFont> build_font(const FontPlan& plan) {
    BuiltFont font;
    font.codes = codes_of(plan.id);
    // A name-only font stops here, before a face is looked for, so it needs nothing installed.
    if (!plan.family)
        return font;
    GlyphSource source = TRY(GlyphSource::open(plan.family, plan.style));
    font.fit = TRY(advance_fit(plan, source));
    FaceShaping shaping = plan.shaping;
    // The other font's fit is computed from the source already open here, so both plans must name
    // the same family and style. It is worked out afresh, so the order of the two rows does not
    // matter. Only the outlines take this scale; the advances keep the font's own fit.
    shaping.x_scale =
        plan.outlines_of ? TRY(advance_fit(plan_of(plan.outlines_of), source)) : font.fit;
    for (uint16_t code : font.codes) {
        GlyphOutline outline = TRY(source.glyph(code, shaping));
        // Advances are kept unscaled; the fit is applied per text.
        outline.advance /= shaping.x_scale;
        font.outlines.push_back(std::move(outline));
    }
    // Hinted widths are rounded separately at each size and do not scale evenly, so they are
    // stored per height. Passing the height in twips as the pixel size makes the returned pixels
    // count as twips.
    if (plan.advances == Advances::Hinted) {
        for (const TextPlan& t : kTexts)
            if (t.font == plan.id)
                for (const char* c = t.characters; *c; ++c) {
                    uint16_t code = static_cast<unsigned char>(*c);
                    font.hinted[{code, t.height}] = TRY(source.hinted_advance(code, t.height));
                }
    }
    return font;
}

// The part matters only for the Outlines form: 0 gives the glyph tag, another value the info tag.
swf::Tag font_tag(const FontPlan& plan, const BuiltFont& font, int part) {
    std::vector<swf::Glyph> glyphs;
    for (const GlyphOutline& g : font.outlines)
        glyphs.push_back(glyph_records(g));
    if (plan.form == Form::Combined)
        return F2{plan.id, plan.flags, 1, plan.name, std::move(glyphs), font.codes};
    if (part == 0)
        return swf::DefineFont{plan.id, std::move(glyphs)};
    // The codes must be in the same order as the glyphs in part 0, as position alone links the two
    // tags.
    return Info{plan.id, plan.name, plan.flags, 1, font.codes};
}

swf::DefineText text_record(const TextPlan& plan, const BuiltFont& font) {
    const FontPlan& font_plan = plan_of(plan.font);
    swf::TextRecord line;
    line.font_id = plan.font;
    line.height = plan.height;
    line.color = rgb(plan.color);
    // A zero start leaves the offset at its default; 7.1 px becomes 142 twips.
    if (plan.x_start != 0)
        line.x_offset = static_cast<int16_t>(swf::px_to_twips(plan.x_start));
    line.y_offset = static_cast<int16_t>(swf::px_to_twips(plan.baseline));

    // The glyphs' extent, in twips of the text's own box.
    const double to_twips = plan.height / 1024.0;
    double pen = swf::px_to_twips(plan.x_start), base = swf::px_to_twips(plan.baseline);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    for (const char* c = plan.characters; *c; ++c) {
        const uint16_t code = static_cast<unsigned char>(*c);
        // The search returns an insertion point even for a missing code, hence the check that the
        // code found is the one wanted.
        const auto index = static_cast<uint32_t>(
            std::lower_bound(font.codes.begin(), font.codes.end(), code) - font.codes.begin());
        VERIFY(index < font.codes.size() && font.codes[index] == code);
        const GlyphOutline& outline = font.outlines[index];
        // Both branches give whole twips: the hinted width for exactly this height, or the
        // unscaled advance times the font's fit.
        const int32_t advance = font_plan.advances == Advances::Hinted
                                    ? font.hinted.at({code, plan.height})
                                    : fitted_twips(outline.advance, font.fit, plan.height);
        // A space has no contours, and its all-zero box would wrongly stretch the extent to the
        // pen position. It still gets an entry and moves the pen.
        if (!outline.contours.empty()) {
            EmBox box = outline.box();
            double x0 = pen + box.xmin * to_twips, x1 = pen + box.xmax * to_twips;
            double y0 = base + box.ymin * to_twips, y1 = base + box.ymax * to_twips;
            if (!any) {
                xmin = x0, xmax = x1, ymin = y0, ymax = y1;
                any = true;
            }
            xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
            ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
        }
        line.glyphs.push_back(swf::GlyphEntry{index, advance});
        // The pen moves by the rounded advance that is stored, so the measured extent agrees with
        // the line as recorded.
        pen += advance;
    }

    swf::DefineText text;
    text.id = plan.id;
    auto twips = [](double px) { return swf::px_to_twips(px); };
    // A side given in the plan wins over the measured one. Measured sides are rounded outwards, so
    // the box does not cut into a glyph by a fraction of a twip.
    text.bounds.xmin =
        plan.bounds_x ? twips(plan.bounds_x->from) : static_cast<int32_t>(std::floor(xmin));
    text.bounds.xmax =
        plan.bounds_x ? twips(plan.bounds_x->to) : static_cast<int32_t>(std::ceil(xmax));
    text.bounds.ymin =
        plan.bounds_y ? twips(plan.bounds_y->from) : static_cast<int32_t>(std::floor(ymin));
    text.bounds.ymax =
        plan.bounds_y ? twips(plan.bounds_y->to) : static_cast<int32_t>(std::ceil(ymax));
    text.records.push_back(std::move(line));
    return text;
}

} // namespace

base::Result<Lettering> build_lettering() {
    Lettering out;
    // Kept by font id until the end, since the texts need the outlines and advances after the tags
    // are made.
    std::map<uint16_t, BuiltFont> built;
    for (const FontPlan& plan : kFonts) {
        BuiltFont font = TRY(build_font(plan));
        // The glyph tag goes in ahead of the info tag, which refers to the font by its id.
        out.fonts.push_back(font_tag(plan, font, 0));
        if (plan.form == Form::Outlines)
            out.fonts.push_back(font_tag(plan, font, 1));
        // Moving the font away has to wait until both tags have been made from it.
        built.emplace(plan.id, std::move(font));
    }
    for (const TextPlan& plan : kTexts)
        out.texts.push_back(text_record(plan, built.at(plan.font)));
    return out;
}

} // namespace content
