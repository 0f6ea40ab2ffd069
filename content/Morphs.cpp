/*
 * Builds the morph shapes of an orange and a blue arrow from pairs of hard-coded outlines, one at
 * rest and one stretched. The public functions hand morph() an id, two outlines and the colours,
 * and morph() traces each end through a draw() overload into its own builder. The start list keeps
 * its style selections, while the end list is reduced to moves and edges. Both ends have to yield
 * the same sequence of edges, since a player blends them pairwise.
 */
#include "content/Morphs.h"

#include "content/ShapeBuilder.h"
#include "game/Characters.h"

#include <array>

namespace content {

namespace id = game::id;

namespace {

// One outline of the orange arrow: a move, then curves and lines.
struct OrangeOutline {
    // The last line has to come back to this point so that the filled area closes, as both tables
    // do at (-65.00, 20.45).
    double move[2];
    double curve1[4];
    double line1[2];
    double curve2[4];
    double line2[2];
    double line3[2];
    double curve3[4];
    double line4[2];
};

// Points run clockwise on screen (y down), which puts the inside on the fill0 side that draw()
// selects; listing them the other way round would call for fill1.
const OrangeOutline kOrangeRest = {{-65.00, 20.45},
                                   {87.90, 1.40, -52.00, -21.60},
                                   {39.85, -8.90},
                                   {35.55, -21.40, 20.45, -34.35},
                                   {65.00, 1.45},
                                   {20.45, 34.40},
                                   {36.05, 22.30, 40.10, 9.75},
                                   {-65.00, 20.45}};
// Entry by entry the counterpart of kOrangeRest. The start stays at x = -65 while the tip in line2
// moves from 65 to 89, so halfway through the morph the tip is at 77.
const OrangeOutline kOrangeStretched = {{-65.00, 20.45},
                                        {116.15, 1.40, -49.60, -21.60},
                                        {59.20, -8.90},
                                        {54.10, -21.40, 36.20, -34.35},
                                        {89.00, 1.45},
                                        {36.20, 34.40},
                                        {54.70, 22.30, 59.50, 9.75},
                                        {-65.00, 20.45}};

void draw(ShapeBuilder& b, const OrangeOutline& o, bool with_styles) {
    if (with_styles) {
        b.set_fill0(1);
        b.set_line(1);
    }
    b.move_to(o.move[0], o.move[1]);
    b.curve_to(o.curve1[0], o.curve1[1], o.curve1[2], o.curve1[3]);
    b.line_to(o.line1[0], o.line1[1]);
    b.curve_to(o.curve2[0], o.curve2[1], o.curve2[2], o.curve2[3]);
    b.line_to(o.line2[0], o.line2[1]);
    b.line_to(o.line3[0], o.line3[1]);
    b.curve_to(o.curve3[0], o.curve3[1], o.curve3[2], o.curve3[3]);
    b.line_to(o.line4[0], o.line4[1]);
}

using BlueOutline = std::array<std::array<double, 2>, 8>;
// Eight corners, clockwise, without a repeated first point: draw() closes the outline itself,
// unlike the orange tables, which spell out their return.
const BlueOutline kBlueRest = {{{-43.30, -20.55},
                                {14.30, -3.40},
                                {1.75, -25.75},
                                {43.25, 0.75},
                                {3.90, 25.70},
                                {14.30, 5.45},
                                {-42.85, 22.05},
                                {-19.05, 0.75}}};
const BlueOutline kBlueStretched = {{{-43.15, -20.55},
                                     {30.20, -3.40},
                                     {14.20, -25.75},
                                     {67.10, 0.75},
                                     {16.95, 25.70},
                                     {30.20, 5.45},
                                     {-42.60, 22.05},
                                     {-12.25, 0.75}}};

// The blue outline twice: first outlined only, then, from the same point,
// filled as well; the end list repeats the edges with moves only.
void draw(ShapeBuilder& b, const BlueOutline& o, bool with_styles) {
    if (with_styles)
        b.set_line(1);
    // One move serves both passes, because the first pass ends back on this point.
    b.move_to(o[0][0], o[0][1]);
    for (int pass = 0; pass < 2; ++pass) {
        // Only a style change separates the passes, so the start list and the unstyled end list
        // both hold 16 lines and still pair up.
        if (pass == 1 && with_styles)
            b.set_fill0(1);
        // The index wraps: i = 8 gives 8 % 8 = 0, the closing line back to the first corner.
        for (std::size_t i = 1; i <= o.size(); ++i)
            b.line_to(o[i % o.size()][0], o[i % o.size()][1]);
    }
}

// Taking one Outline type for both ends means the same draw() overload runs twice, so the kinds
// and number of edges agree.
template <typename Outline>
swf::DefineMorphShape morph(uint16_t character, const Outline& start, const Outline& end,
                            swf::MorphFillStyle fill, swf::MorphLineStyle line_style) {
    swf::StyleSet start_styles{{swf::FillStyle{swf::FillStyle::kSolid, fill.start_color}},
                               {swf::LineStyle{line_style.start_width, line_style.start_color}}};
    swf::StyleSet end_styles{{swf::FillStyle{swf::FillStyle::kSolid, fill.end_color}},
                             {swf::LineStyle{line_style.end_width, line_style.end_color}}};
    ShapeBuilder start_builder(start_styles);
    draw(start_builder, start, true);
    ShapeBuilder end_builder(end_styles);
    // Bounds of the end outline take its line width into account.
    end_builder.set_line(1);
    draw(end_builder, end, false);

    swf::DefineMorphShape m;
    m.id = character;
    m.start_bounds = start_builder.bounds();
    m.end_bounds = end_builder.bounds();
    m.fills = {fill};
    m.lines = {line_style};
    m.start_edges = start_builder.records();
    // The end list carries moves only: drop the style selection made for the bounds.
    for (const swf::ShapeRecord& r : end_builder.records()) {
        if (auto* change = std::get_if<swf::StyleChange>(&r)) {
            swf::StyleChange move_only;
            move_only.move_to = change->move_to;
            // A change that only picked styles leaves nothing behind; one that also moved keeps
            // its move.
            if (move_only.move_to)
                m.end_edges.emplace_back(move_only);
            continue;
        }
        m.end_edges.push_back(r);
    }
    return m;
}

swf::MorphFillStyle orange_fill() {
    return {swf::FillStyle::kSolid, rgb(0xFFCC66), rgb(0xFFCC66)};
}
// No visible outline: width 0, black, fully transparent.
swf::MorphLineStyle orange_line() {
    return {0, 0, swf::Rgba{0, 0, 0, 0}, swf::Rgba{0, 0, 0, 0}};
}
swf::MorphFillStyle blue_fill() {
    return {swf::FillStyle::kSolid, rgb(0x3366FF), rgb(0x3366FF)};
}
swf::MorphLineStyle blue_line() {
    // Widths are in twips, so the outline is one pixel wide at both ends.
    return {20, 20, rgb(0x000000), rgb(0x000000)};
}

} // namespace

swf::DefineMorphShape orange_stretch() {
    return morph(id::kOrangeStretch, kOrangeRest, kOrangeStretched, orange_fill(), orange_line());
}
swf::DefineMorphShape orange_relax() {
    // The outlines are swapped, so this shape at ratio r looks like orange_stretch() at 1 - r.
    return morph(id::kOrangeRelax, kOrangeStretched, kOrangeRest, orange_fill(), orange_line());
}
swf::DefineMorphShape blue_stretch() {
    return morph(id::kBlueStretch, kBlueRest, kBlueStretched, blue_fill(), blue_line());
}
swf::DefineMorphShape blue_relax() {
    return morph(id::kBlueRelax, kBlueStretched, kBlueRest, blue_fill(), blue_line());
}

} // namespace content
