/*
 * Builds the named tags that the tests loop over, and wraps a tag list in a fixed movie header.
 * `box_shape`, `glyph_h` and `edit_text` make parts that several samples share; `sample_tags`
 * appends the samples one after another, at times changing or reusing a local after a copy of it
 * has been stored. Many values sit at a limit of the format, so changing a number can remove the
 * case it stands for.
 */
#include "Samples.h"

namespace swf_test {

namespace {

using namespace swf;
namespace ap = action_payload;

Shape box_shape() {
    Shape s;
    s.styles.fills = {{FillStyle::kSolid, {255, 153, 0, 255}}, {FillStyle::kSolid, {0, 0, 0, 255}}};
    s.styles.lines = {{20, {51, 51, 51, 255}}};
    StyleChange start;
    start.move_to = StyleChange::MoveTo{-200, 100};
    // Style indexes count from 1; 0 would mean no fill.
    start.fill_style1 = 1;
    start.line_style = 1;
    // A horizontal, a vertical and a slanted edge, which the format encodes in three ways, then a
    // curve and an edge of no length. The path does not close.
    s.records = {start,
                 StraightEdge{400, 0},
                 StraightEdge{0, -200},
                 StraightEdge{-400, 5},
                 CurvedEdge{-10, 20, 3, -300},
                 StraightEdge{0, 0}};
    return s;
}

Glyph glyph_h() {
    StyleChange c;
    c.move_to = StyleChange::MoveTo{22, -678};
    c.fill_style1 = 1;
    return {c, StraightEdge{756, 0}, StraightEdge{0, 678}, CurvedEdge{-300, 40, -456, -678}};
}

DefineEditText edit_text(bool full) {
    DefineEditText t;
    t.id = 30;
    t.bounds = {-40, 2000, -40, 500};
    t.flags = DefineEditText::kReadOnly | DefineEditText::kBorder | DefineEditText::kNoSelect;
    t.variable = "_root.p";
    if (full) {
        t.flags |= DefineEditText::kWordWrap | DefineEditText::kMultiline | DefineEditText::kHtml;
        // The id of the DefineFont2 without glyphs in `sample_tags`.
        t.font_id = 48;
        t.font_height = 400;
        t.color = Rgba{0x99, 0x33, 0x33, 0x80};
        t.max_length = 3;
        t.layout = DefineEditText::Layout{2, 40, 60, 0, -20};
        // The eight Cyrillic letters take two bytes each in UTF-8, so the text has 11 characters
        // but 19 bytes.
        t.initial_text = "Вы \"мастер\"";
    }
    return t;
}

} // namespace

std::vector<NamedTag> sample_tags() {
    std::vector<NamedTag> out;
    out.push_back({"ShowFrame", ShowFrame{}});
    out.push_back({"SetBackgroundColor", SetBackgroundColor{{0x66, 0x99, 0xCC, 255}}});
    out.push_back({"DefineShape", DefineShape{1, 5, {-200, 200, -100, 100}, box_shape()}});

    DefineShape two{2, 6, {0, 1000, 0, 1000}, box_shape()};
    StyleChange restyle;
    restyle.new_styles =
        StyleSet{std::vector<FillStyle>(300, FillStyle{FillStyle::kSolid, {1, 2, 3, 255}}), {}};
    // 290 needs 9 bits, while the shape's own two fills need 2, so the widths at the start must
    // allow for this later index.
    restyle.fill_style0 = 290; // refers to the new set, written with the old widths
    restyle.move_to = StyleChange::MoveTo{0, 0};
    two.shape.records.push_back(restyle);
    two.shape.records.push_back(StraightEdge{10, 10});
    // With the new set in force, 300 is its last fill and the highest index it allows.
    StyleChange pick;
    pick.fill_style0 = 300;
    two.shape.records.push_back(pick);
    out.push_back({"DefineShape2 with a new style set", two});
    out.push_back({"DefineShape empty", DefineShape{1, 7, {}, {}}});
    DefineShape many{1, 9, {}, {}};
    // Version 1 has a one-byte count, so 255 is stored as FF. From version 2 on FF announces a
    // 16-bit count, and the same 255 becomes FF FF 00.
    many.shape.styles.fills.assign(255, FillStyle{FillStyle::kSolid, {9, 9, 9, 255}});
    out.push_back({"DefineShape with 255 fills (no extended count)", many});
    many.version = 2;
    many.shape.styles.lines.assign(255, LineStyle{1, {9, 9, 9, 255}});
    out.push_back({"DefineShape2 with 255 styles (extended counts)", many});

    DefineMorphShape morph;
    morph.id = 8;
    morph.start_bounds = {-100, 100, -100, 100};
    morph.end_bounds = {-300, 300, -50, 50};
    morph.fills = {{FillStyle::kSolid, {255, 0, 0, 255}, {0, 0, 255, 128}}};
    morph.lines = {{20, 60, {0, 0, 0, 255}, {255, 255, 255, 0}}};
    StyleChange ms;
    ms.move_to = StyleChange::MoveTo{-100, -100};
    ms.fill_style0 = 1;
    ms.line_style = 1;
    morph.start_edges = {ms, StraightEdge{200, 0}, CurvedEdge{0, 100, -200, 100}};
    // The end edges match the start edges record for record and choose no styles; those come from
    // the start.
    StyleChange me;
    me.move_to = StyleChange::MoveTo{-300, -50};
    morph.end_edges = {me, StraightEdge{600, 0}, CurvedEdge{0, 50, -600, 50}};
    out.push_back({"DefineMorphShape", morph});

    // The empty glyph keeps its place at index 0 and goes with code 0x20 of the DefineFontInfo2
    // below.
    out.push_back({"DefineFont", DefineFont{10, {{}, glyph_h(), glyph_h()}}});
    // DefineFont stores no glyph count, it follows from the first offset; without glyphs there is
    // no offset to take it from.
    out.push_back({"DefineFont without glyphs", DefineFont{11, {}}});
    out.push_back(
        {"DefineFontInfo2", DefineFontInfo2{10, "Times New Roman", 0x13, 1, {0x20, 0x48, 0x7C}}});
    // In the flags 0x04 asks for two-byte codes and 0x08 for 32-bit glyph offsets, so 0x05, 0x01
    // and 0x0D give wide codes, narrow codes, and both wide.
    out.push_back({"DefineFont2", DefineFont2{18, 0x05, 1, "Arial", {glyph_h()}, {':'}}});
    out.push_back({"DefineFont2 narrow codes",
                   DefineFont2{19, 0x01, 0, "Impact", {glyph_h(), {}}, {'a', 'b'}}});
    out.push_back(
        {"DefineFont2 wide offsets", DefineFont2{20, 0x0D, 1, "Wide", {glyph_h()}, {0x42F}}});
    out.push_back(
        {"DefineFont2 without glyphs", DefineFont2{48, 0x05, 1, "Times New Roman Cyr", {}, {}}});

    DefineText text;
    text.id = 36;
    text.bounds = {8, 5598, 85, 442};
    TextRecord first;
    first.font_id = 10;
    first.height = 400;
    first.color = Rgba{0, 0, 0, 255};
    first.y_offset = 356;
    // The bit widths must fit the largest entry: index 27 needs 5 bits, the signed advance 311
    // needs 10.
    first.glyphs = {{3, 311}, {20, 289}, {0, 100}, {27, -5}};
    TextRecord second;
    second.x_offset = 142;
    second.glyphs = {{1, 0}};
    // A record without fields or glyphs still has its type bit set, which tells it from the zero
    // byte that ends the list.
    TextRecord empty;
    text.records = {first, second, empty};
    out.push_back({"DefineText", text});
    DefineText rotated;
    rotated.id = 37;
    rotated.matrix.has_scale = true;
    rotated.matrix.scale_x = -120505;
    rotated.matrix.scale_y = 120505;
    rotated.matrix.has_rotate = true;
    // 16.16 fixed point: the smallest step beside -1.0. The pair shares one width, 17 bits, set by
    // the -65536.
    rotated.matrix.rotate_skew0 = 1;
    rotated.matrix.rotate_skew1 = -65536;
    out.push_back({"DefineText without records", rotated});

    out.push_back({"DefineEditText minimal", edit_text(false)});
    out.push_back({"DefineEditText with every option", edit_text(true)});

    DefineButton2 button;
    button.id = 2;
    ButtonRecord up;
    up.states = ButtonRecord::kUp | ButtonRecord::kHit;
    up.character_id = 1;
    up.depth = 1;
    up.matrix.translate_x = -55;
    ButtonRecord over = up;
    over.states = ButtonRecord::kOver | ButtonRecord::kDown;
    over.character_id = 3;
    over.depth = 2;
    over.color_transform.has_mult = true;
    // 8.8 fixed point: 256 is 1, so 128 halves the alpha.
    over.color_transform.mult_a = 128;
    over.color_transform.has_add = true;
    over.color_transform.add_r = -255;
    button.records = {up, over};
    // The key code sits in the top seven bits of the condition word, so 13 << 9 adds the Enter
    // key. Of the two blocks, the first stores its size and the last stores 0.
    button.actions = {
        {ButtonCondAction::kOverDownToOverUp,
         {{ActionCode::Push, ap::Push{{PushValue::string("_root"), PushValue::string("p")}}},
          Action::simple(ActionCode::Play)}},
        {ButtonCondAction::kIdleToOverUp | (13 << 9), {Action::simple(ActionCode::Stop)}},
    };
    out.push_back({"DefineButton2", button});
    DefineButton2 menu;
    menu.id = 3;
    menu.track_as_menu = true;
    menu.records = {up};
    out.push_back({"DefineButton2 without actions", menu});

    PlaceObject2 full;
    full.depth = 7;
    full.character_id = 15;
    Matrix m;
    m.has_scale = true;
    m.scale_x = m.scale_y = -120505;
    m.translate_x = 1000;
    m.translate_y = -20;
    full.matrix = m;
    ColorTransform cx;
    cx.has_mult = true;
    cx.mult_r = 0;
    full.color_transform = cx;
    full.ratio = 65535;
    full.name = "cell2";
    full.clip_depth = 9;
    out.push_back({"PlaceObject2 with every field", full});
    PlaceObject2 move;
    move.move = true;
    move.depth = 3;
    // A default matrix that is set is not the same as no matrix: it is written out.
    move.matrix = Matrix{};
    out.push_back({"PlaceObject2 move", move});

    out.push_back({"RemoveObject2", RemoveObject2{65535}});
    out.push_back(
        {"DoAction",
         DoAction{{{ActionCode::Push, ap::Push{{PushValue::string("cell2"), PushValue::int32(0)}}},
                   Action::simple(ActionCode::GetVariable),
                   {ActionCode::If, ap::Branch{12}},
                   {ActionCode::GotoFrame2, ap::GotoFrame2{true, std::nullopt}}}}});
    out.push_back({"DoAction empty", DoAction{}});
    out.push_back({"ExportAssets", ExportAssets{{{41, "cell1"}, {44, "cursor1"}}}});
    out.push_back({"EnableDebugger2", EnableDebugger2{0, "$1$x$abcdefghijklmnopqrstuv"}});
    out.push_back({"FrameLabel", FrameLabel{"start"}});
    out.push_back({"UnknownTag", UnknownTag{45, {1, 2, 3}}});
    out.push_back({"UnknownTag empty", UnknownTag{24, {}}});

    DefineSprite sprite;
    sprite.id = 41;
    sprite.frame_count = 2;
    // No definitions here, as the reader rejects them inside a sprite. The two ShowFrames match
    // frame_count.
    sprite.tags = {Tag{full},
                   Tag{DoAction{{Action::simple(ActionCode::Stop)}}},
                   Tag{ShowFrame{}},
                   Tag{FrameLabel{"end"}},
                   Tag{RemoveObject2{7}},
                   Tag{UnknownTag{15, {0}}},
                   Tag{ShowFrame{}}};
    out.push_back({"DefineSprite", sprite});
    out.push_back({"DefineSprite empty", DefineSprite{42, 0, {}}});

    // The flag keeps the long header for a body that would fit the short one; without it the bytes
    // written back would differ.
    out.push_back({"ShowFrame with a long header", Tag{ShowFrame{}, true}});
    out.push_back({"FrameLabel with a long header", Tag{FrameLabel{"x"}, true}});
    return out;
}

swf::Movie movie_with(std::vector<swf::Tag> tags) {
    swf::Movie movie;
    movie.version = 6;
    // In twips, 20 to the pixel: 11000 / 20 = 550 and 8000 / 20 = 400.
    movie.frame_size = {0, 11000, 0, 8000};
    movie.frame_rate = 0x1400;
    movie.frame_count = 1;
    movie.tags = std::move(tags);
    return movie;
}

} // namespace swf_test
