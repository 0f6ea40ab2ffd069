// The screens after the start screen as stored in the built file: every
// placement of frames 77 to 80, every text field (down to its two flag
// bytes as they lie in the file), the three buttons' records and the score
// title's colour at chosen frames. The expected values are the layout
// tables, written out here; the movie is davizo.swf read back.

#include "StoredMovie.h"
#include "swf/Read.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using davizo_test::frames_of;
using davizo_test::stored_bytes;
using davizo_test::stored_movie;

// Scans the movie's top-level tags in order and returns the first whose body is a T with this id,
// or null. The pointer points into the movie that stored_movie() keeps for the whole run, so it
// outlives the call. T needs a member called id, which is why the font info tags further down,
// keyed by font_id, are searched by hand.
template <typename T> const T* definition(uint16_t id) {
    for (const swf::Tag& t : stored_movie().tags)
        if (auto* body = std::get_if<T>(&t.body); body && body->id == id)
            return body;
    return nullptr;
}

// The two flag bytes of each DefineEditText as they lie in the file, found
// by walking the top-level tag headers (every length checked).
std::map<uint16_t, std::pair<uint8_t, uint8_t>> edit_text_flag_bytes() {
    std::map<uint16_t, std::pair<uint8_t, uint8_t>> out;
    const auto& b = stored_bytes();
    // Byte 8 is the first byte of the frame rect and is read just below, so nine bytes are the
    // least that can be walked. A missing or shorter file gives an empty map.
    if (b.size() < 9)
        return out;
    // The top five bits of the rect give the width of its four fields. With 15-bit fields it takes
    // 5 + 60 = 65 bits, rounded up to 9 bytes, and the first tag starts at 8 + 9 + 4 = 21.
    const std::size_t rect_bits = 5 + 4 * (b[8] >> 3);
    std::size_t at = 8 + (rect_bits + 7) / 8 + 4; // rect, frame rate, frame count
    while (at + 2 <= b.size()) {
        // A tag header is a little-endian 16-bit word with the tag code in the upper ten bits and
        // the body length in the lower six. A length of 0x3F means that the real one follows in
        // four more bytes.
        const unsigned header = b[at] | (b[at + 1] << 8);
        at += 2;
        std::size_t length = header & 0x3F;
        if (length == 0x3F) {
            if (at + 4 > b.size())
                break;
            length = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::size_t(b[at + 3]) << 24);
            at += 4;
        }
        // Here `at` is at most b.size(), because both steps past the header were checked, so the
        // subtraction cannot wrap. Adding `at` and `length` instead would rely on the sum not
        // overflowing.
        if (length > b.size() - at)
            break;
        // Code 37 is DefineEditText. Three bytes cover the id and the first byte of the bounds,
        // which the next two statements read.
        if ((header >> 6) == 37 && length >= 3) {
            const uint16_t id = b[at] | (b[at + 1] << 8);
            // The flags follow the two id bytes and the bounds, which are padded to a whole byte.
            // Bounds with 12-bit fields take 5 + 48 = 53 bits, so 7 bytes, and put the flags at
            // `at` + 9. They are recorded only if both lie inside this tag; otherwise the id stays
            // out of the map and the lookup in the field test fails.
            const std::size_t flags_at = at + 2 + (5 + 4 * (b[at + 2] >> 3) + 7) / 8;
            if (flags_at + 2 <= at + length)
                out[id] = {b[flags_at], b[flags_at + 1]};
        }
        if ((header >> 6) == 0)
            break;
        // Steps over the whole body, so a sprite's nested tags are not visited.
        at += length;
    }
    return out;
}

// One row of a layout table. Positions in px, scales as factors; an empty
// colour means none, `alpha_zero` the multipliers 1, 1, 1, 0.
struct Row {
    // What one placement record must hold. An empty `ratio` demands a record without a ratio, not
    // one with ratio 0, while an empty `name` accepts both a missing name and a stored empty one.
    uint16_t depth, character;
    double x, y;
    double sx = 1, sy = 1;
    bool alpha_zero = false;
    std::string name;
    std::optional<uint16_t> ratio;
};

// The changes one frame makes, not all that is on screen after it. `frame` counts from 1.
// `removed` is a set, so the order of the removals among themselves is not checked, whereas
// `placed` is compared position by position.
struct Screen {
    int frame;
    std::set<uint16_t> removed;
    std::vector<Row> placed; // in stored order
};

// Within each frame the rows run from the highest depth to the lowest, and a ratio, where there is
// one, is the frame number less one. Frame 79 only swaps depth 10 and clears depths 1 and 3; depth
// 28 is left alone until frame 80 removes it. A new row has to go where its record lies in the
// file.
const Screen kScreens[] = {
    {77,
     {1, 2, 25, 26, 27},
     {{4, 34, 430.85, 249.35, 1, 1, false, "", 76},
      {3, 35, 184, 128.2, 1, 1, false, "", 76},
      {2, 36, 78, 44.2, 1, 1, false, "", {}},
      {1, 37, 0, 0, 1, 1, false, "", {}}}},
    {78,
     {1, 2, 3, 4},
     {{10, 38, -146, 150.2, 1, 1, false, "", 77},
      {9, 39, 62.05, 27.8, 1, 1, false, "", {}},
      {8, 40, 63, 26.75, 1, 1, false, "", {}},
      {7, 41, 5, 378.5, 1, 1, false, "", 77},
      {6, 42, 444.95, 377.5, 1, 1, false, "", 77},
      {5, 43, 0, 0, 1, 1, false, "", {}},
      {3, 45, 272.8, 117.9, 1, 1, true, "center", 77},
      {1, 45, 201.95, -367.3, 1, 1, false, "point", 77}}},
    {79, {1, 3, 10}, {{10, 46, -146, 150.2, 1, 1, false, "", 78}}},
    {80,
     {5, 6, 7, 8, 9, 10, 28},
     {{12, 47, -269.95, 82.55, 1, 1, false, "", 79},
      {11, 49, 77, 331.85, 1, 1, false, "", 79},
      {8, 54, 276.65, 286.75, 1, 1, false, "", 79},
      {7, 56, 368.5, 231.9, 1, 1, false, "", {}},
      {6, 57, 113.75, 232.4, 1.122040, 1, false, "", 79},
      {4, 60, 280.5, 30.6, 1, 1, false, "", 79},
      {3, 61, 254, 88.5, 1, 1, false, "", {}},
      {2, 62, 38.15, 80.15, 2.067307, 7.547073, false, "", 79},
      {1, 63, 305, 79.9, 2.009613, 7.550980, false, "", 79}}},
};

// Equal as stored: 16.16 scales within one unit of the table's six decimals.
void expect_scale(int32_t stored, double want, const std::string& where) {
    // Writing a scale with six decimals moves it by at most 0.0000005, about 0.03 of a 1/65536
    // unit. The margin of 1.5 units therefore accepts a stored value one unit off and rejects one
    // that is two units off.
    EXPECT_NEAR(swf::fixed_to_double(stored), want, 1.5 / 65536) << where;
}

// Multipliers are stored in 1/256 steps, so 256 is a factor of 1.
bool is_identity(const swf::ColorTransform& c) {
    return c.mult_r == 256 && c.mult_g == 256 && c.mult_b == 256 && c.mult_a == 256 &&
           c.add_r == 0 && c.add_g == 0 && c.add_b == 0 && c.add_a == 0;
}

} // namespace

// Splits the main timeline into frames, then sorts each listed frame's tags into removals and
// placements while checking their order, and finally compares the placements with the table row by
// row. The ASSERT checks leave the test at once, so the screens after a failing one are not looked
// at.
TEST(PlacementTable, FramesSeventySevenToEightyPlaceWhatTheLayoutTablesSay) {
    const auto frames = frames_of(stored_movie().tags);
    // The table reaches frame 80, which is element 79.
    ASSERT_GE(frames.size(), 80u);
    for (const Screen& screen : kScreens) {
        const auto& tags = frames[screen.frame - 1];
        const std::string in_frame = "frame " + std::to_string(screen.frame);
        // Removals first, then scripts, then the placements deepest first.
        std::set<uint16_t> removed;
        std::vector<const swf::PlaceObject2*> placed;
        // The phase the walk has reached. A frame without scripts goes straight from Removals to
        // Placements, and tags of other kinds are passed over without changing it.
        enum { Removals, Scripts, Placements } phase = Removals;
        for (const swf::Tag* t : tags) {
            if (auto* r = std::get_if<swf::RemoveObject2>(&t->body)) {
                EXPECT_EQ(phase, Removals) << in_frame << ": a removal after its scripts";
                // The insertion reports false when the depth is already in the set, so a depth
                // removed twice in one frame fails here; the set comparison below could not show
                // it.
                EXPECT_TRUE(removed.insert(r->depth).second) << in_frame << " " << r->depth;
            } else if (std::holds_alternative<swf::DoAction>(t->body)) {
                EXPECT_NE(phase, Placements) << in_frame << ": a script after its placements";
                phase = Scripts;
            } else if (auto* p = std::get_if<swf::PlaceObject2>(&t->body)) {
                phase = Placements;
                placed.push_back(p);
            }
        }
        EXPECT_EQ(removed, screen.removed) << in_frame;
        // Has to stop the test, because the loop indexes the table's rows by the number of
        // placements found.
        ASSERT_EQ(placed.size(), screen.placed.size()) << in_frame;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const swf::PlaceObject2& p = *placed[i];
            const Row& w = screen.placed[i];
            const std::string where = in_frame + ", depth " + std::to_string(w.depth);
            // Each record must put a new object on its depth rather than alter the one there. For
            // depth 10 in frame 79 this goes together with the removal the table lists for the
            // same frame.
            EXPECT_FALSE(p.move) << where;
            EXPECT_EQ(p.depth, w.depth) << where;
            // The stored id is optional, and an empty one is unequal to any number, so a record
            // without a character fails too.
            EXPECT_EQ(p.character_id, w.character) << where;
            ASSERT_TRUE(p.matrix) << where;
            // Positions are compared as whole twips, 20 to the pixel, with no tolerance: 430.85 px
            // must be stored as 8617.
            EXPECT_EQ(p.matrix->translate_x, swf::px_to_twips(w.x)) << where;
            EXPECT_EQ(p.matrix->translate_y, swf::px_to_twips(w.y)) << where;
            expect_scale(p.matrix->scale_x, w.sx, where + " x scale");
            expect_scale(p.matrix->scale_y, w.sy, where + " y scale");
            EXPECT_EQ(p.matrix->rotate_skew0, 0) << where;
            EXPECT_EQ(p.matrix->rotate_skew1, 0) << where;
            if (w.alpha_zero) {
                ASSERT_TRUE(p.color_transform) << where;
                const swf::ColorTransform& c = *p.color_transform;
                EXPECT_EQ(c.mult_r, 256) << where;
                EXPECT_EQ(c.mult_g, 256) << where;
                EXPECT_EQ(c.mult_b, 256) << where;
                EXPECT_EQ(c.mult_a, 0) << where;
                // The OR of the four terms is 0 only if each of them is 0.
                EXPECT_EQ(c.add_r | c.add_g | c.add_b | c.add_a, 0) << where;
            } else {
                // The transform must be absent altogether; one that is stored but changes nothing
                // fails as well.
                EXPECT_FALSE(p.color_transform) << where;
            }
            EXPECT_EQ(p.name.value_or(""), w.name) << where;
            EXPECT_EQ(p.ratio, w.ratio) << where;
            EXPECT_FALSE(p.clip_depth) << where;
        }
    }
}

// Checks each field from two sides: the parsed definition gives bounds, font, colour and layout,
// while the flag bytes come from the separate walk over the raw file, so they do not depend on how
// the reader interprets them.
TEST(PlacementTable, EveryTextFieldAsItsTableSays) {
    struct Field {
        uint16_t id;
        const char* variable;
        double xmax, ymax; // px; every box starts at (-2, -2)
        uint16_t font;
        const char* font_name;
        uint16_t height; // twips
        swf::Rgba colour;
        uint8_t align;
        // In the first byte 0x08 marks a read-only field and 0x80 one with initial text. So 0x05
        // leaves `col` open to typing, and 0x8D belongs to the one row with a text, "miss". In the
        // second byte 0x20 says that layout data follows, and the 0x08 in 0x28 adds a border.
        uint8_t flag0, flag1; // as stored
        std::optional<std::string> initial;
    };
    const swf::Rgba black{0, 0, 0, 255};
    const Field fields[] = {
        {19, "k", 102, 19.9, 18, "Arial", 320, black, 0, 0x0D, 0x20, {}},
        {35,
         "col",
         138.95,
         24.15,
         10,
         "Times New Roman",
         400,
         {0x66, 0x33, 0xFF, 255},
         0,
         0x05,
         0x28,
         {}},
        {38, "num", 102, 24.15, 10, "Times New Roman", 400, black, 0, 0x0D, 0x20, {}},
        {41, "p1", 102, 19.9, 18, "Arial", 320, {0xFF, 0, 0, 255}, 1, 0x0D, 0x20, {}},
        {42, "p", 102, 19.9, 18, "Arial", 320, black, 0, 0x0D, 0x20, {}},
        {46, "num", 102, 24.15, 10, "Times New Roman", 400, black, 0, 0x0D, 0x20, {}},
        {47, "k", 102, 19.9, 18, "Arial", 320, black, 0, 0x0D, 0x20, {}},
        {49, "result", 394.95, 49.6, 48, "Times New Roman Cyr", 820, black, 2, 0x0D, 0x20, {}},
        {57, "", 37.25, 20.3, 55, "Impact", 300, black, 0, 0x8D, 0x20, "miss"},
        {62, "p1", 102, 19.9, 18, "Arial", 320, black, 1, 0x0D, 0x20, {}},
        {63, "p", 102, 19.9, 18, "Arial", 320, black, 0, 0x0D, 0x20, {}},
    };
    const auto flag_bytes = edit_text_flag_bytes();
    std::set<uint16_t> all;
    for (const swf::Tag& t : stored_movie().tags)
        if (auto* e = std::get_if<swf::DefineEditText>(&t.body))
            all.insert(e->id);
    // The ids in the table are all different and each is looked up below, so equal counts mean
    // that the movie has no field the table leaves out.
    EXPECT_EQ(all.size(), std::size(fields)) << "the movie has exactly these eleven fields";

    for (const Field& w : fields) {
        const std::string where = "field " + std::to_string(w.id);
        const swf::DefineEditText* e = definition<swf::DefineEditText>(w.id);
        ASSERT_NE(e, nullptr) << where;
        // The rect lists xmin, xmax, ymin, ymax in twips. -2 px is -40, and a box of 102 by 19.9
        // px ends at 2040 and 398.
        EXPECT_EQ(e->bounds,
                  (swf::Rect{-40, swf::px_to_twips(w.xmax), -40, swf::px_to_twips(w.ymax)}))
            << where;
        EXPECT_EQ(e->variable, w.variable) << where;
        EXPECT_EQ(e->font_id, w.font) << where;
        EXPECT_EQ(e->font_height, w.height) << where;
        EXPECT_EQ(e->color, w.colour) << where;
        EXPECT_FALSE(e->max_length) << where;
        ASSERT_TRUE(e->layout) << where;
        EXPECT_EQ(e->layout->align, w.align) << where;
        EXPECT_EQ(e->layout->left_margin, 0) << where;
        EXPECT_EQ(e->layout->right_margin, 0) << where;
        EXPECT_EQ(e->layout->indent, 0) << where;
        EXPECT_EQ(e->layout->leading, 40) << where;
        EXPECT_EQ(e->initial_text, w.initial) << where;
        const auto bytes = flag_bytes.find(w.id);
        ASSERT_NE(bytes, flag_bytes.end()) << where;
        EXPECT_EQ(bytes->second.first, w.flag0) << where;
        EXPECT_EQ(bytes->second.second, w.flag1) << where;

        // The field draws with the system font its font definition names.
        std::string name;
        // The name in DefineFont2 is taken first, and a DefineFontInfo2 for the same font replaces
        // it, the last one winning. If neither exists the name stays empty and the comparison
        // fails, since no row expects an empty name.
        if (auto* f2 = definition<swf::DefineFont2>(w.font))
            name = f2->name;
        for (const swf::Tag& t : stored_movie().tags)
            if (auto* info = std::get_if<swf::DefineFontInfo2>(&t.body);
                info && info->font_id == w.font)
                name = info->name;
        EXPECT_EQ(name, w.font_name) << where;
    }
}

TEST(PlacementTable, ButtonRecordsOfStartConfirmAndPlayAgain) {
    constexpr uint8_t U = swf::ButtonRecord::kUp, O = swf::ButtonRecord::kOver,
                      D = swf::ButtonRecord::kDown, H = swf::ButtonRecord::kHit;
    struct Record {
        uint8_t states;
        uint16_t character, depth;
        double x, y;
        bool alpha_zero;
        // Supplies both the ordering for the sorts and the equality for the final comparison,
        // member by member from `states` on. The offsets are doubles and are compared exactly.
        auto operator<=>(const Record&) const = default;
    };
    // A record serves every state whose bit it carries. In button 54, character 52 takes part in
    // all four states but with alpha 0, so it is not seen, while 51 shows in the up state and 53
    // in the over and down states. The hit state is not drawn; it marks the area that reacts to
    // the mouse.
    const struct {
        uint16_t id;
        std::vector<Record> records;
    } buttons[] = {
        {29, {{U | O | D, 28, 1, 0, 0, false}, {H, 26, 1, 0, 0, false}}},
        {34, {{U | O | D, 33, 1, -7.90, -0.80, false}, {H, 30, 1, -7.90, -0.80, false}}},
        {54,
         {{U, 51, 1, -67.65, -15.90, false},
          {U | O | D | H, 52, 2, 0.30, 0.25, true},
          {O | D | H, 53, 1, -67.65, -15.90, false}}},
    };
    for (const auto& b : buttons) {
        const std::string where = "button " + std::to_string(b.id);
        const swf::DefineButton2* button = definition<swf::DefineButton2>(b.id);
        ASSERT_NE(button, nullptr) << where;
        EXPECT_FALSE(button->track_as_menu) << where;
        ASSERT_EQ(button->actions.size(), 1u) << where;
        // Compared as a whole, so a further condition on the same action would fail. The action
        // runs when the mouse button is released over the button.
        EXPECT_EQ(button->actions[0].conditions, swf::ButtonCondAction::kOverDownToOverUp) << where;
        std::vector<Record> got;
        for (const swf::ButtonRecord& r : button->records) {
            EXPECT_EQ(r.matrix.scale_x, 65536) << where;
            EXPECT_EQ(r.matrix.scale_y, 65536) << where;
            EXPECT_EQ(r.matrix.rotate_skew0 | r.matrix.rotate_skew1, 0) << where;
            const swf::ColorTransform& c = r.color_transform;
            const bool alpha_zero = c.mult_r == 256 && c.mult_g == 256 && c.mult_b == 256 &&
                                    c.mult_a == 0 && (c.add_r | c.add_g | c.add_b | c.add_a) == 0;
            // Only these two transforms are allowed. Without this check, any other colour change
            // would set `alpha_zero` to false and pass for a plain record.
            EXPECT_TRUE(alpha_zero || is_identity(c)) << where << " record of " << r.character_id;
            got.push_back({r.states, r.character_id, r.depth,
                           swf::twips_to_px(r.matrix.translate_x),
                           swf::twips_to_px(r.matrix.translate_y), alpha_zero});
        }
        auto want = b.records;
        // Both lists are sorted, so the order in which a button stores its records does not
        // matter. `want` is a copy because the table is const.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << where;
    }
}

// Replays the clip's colour changes up to a chosen frame and compares the result with a line drawn
// between the keyframes, then makes sure that nothing but the colour changes after frame 1.
TEST(PlacementTable, ScoreTitleColourAsStoredAtChosenFrames) {
    const swf::DefineSprite* clip = definition<swf::DefineSprite>(60);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame_count, 100);
    const auto frames = frames_of(clip->tags);
    ASSERT_GE(frames.size(), 100u);

    // Keyframes of the cycle; each channel runs linearly between two of
    // them and is rounded (a value halfway may go either way).
    const struct {
        int frame;
        double rgb[3];
    } keys[] = {{1, {0, 102, 255}},
                {25, {255, 255, 51}},
                {50, {51, 255, 51}},
                {75, {255, 0, 0}},
                {100, {0, 102, 255}}};
    // Finds the stretch holding the frame and interpolates in it. Frame 13 lies at t = 12/24, so
    // red is 127.5, green 178.5 and blue 153. A keyframe shared by two stretches is taken from the
    // first with t = 1, which gives the same value. The -1 is for frames outside 1 to 100, which
    // are not asked for here.
    auto exact = [&](int frame, int channel) {
        for (std::size_t i = 0; i + 1 < std::size(keys); ++i)
            if (frame >= keys[i].frame && frame <= keys[i + 1].frame) {
                const double t =
                    double(frame - keys[i].frame) / (keys[i + 1].frame - keys[i].frame);
                return keys[i].rgb[channel] + (keys[i + 1].rgb[channel] - keys[i].rgb[channel]) * t;
            }
        return -1.0;
    };

    // The object's colour transform as the frames up to `frame` leave it.
    auto colour_at = [&](int frame) {
        // Stays empty until a record at depth 1 brings a colour. A record without one leaves the
        // earlier colour in force, so the walk has to start at frame 1 and not look at the chosen
        // frame alone.
        std::optional<swf::ColorTransform> c;
        for (int f = 1; f <= frame; ++f)
            for (const swf::Tag* t : frames[f - 1])
                if (auto* p = std::get_if<swf::PlaceObject2>(&t->body);
                    p && p->depth == 1 && p->color_transform)
                    c = p->color_transform;
        return c;
    };

    // Three keyframes, the first frame after each of four keyframes, and frame 13, where two
    // channels fall on a half.
    for (int frame : {1, 2, 13, 25, 26, 51, 76, 100}) {
        const std::string where = "frame " + std::to_string(frame);
        const auto c = colour_at(frame);
        ASSERT_TRUE(c) << where;
        // Multipliers of 0 wipe out the text's own colour and leave the added terms as the colour
        // shown; alpha passes through unchanged.
        EXPECT_EQ(c->mult_r, 0) << where;
        EXPECT_EQ(c->mult_g, 0) << where;
        EXPECT_EQ(c->mult_b, 0) << where;
        EXPECT_EQ(c->mult_a, 256) << where;
        // Half a unit is the most that rounding can shift a value. At frame 13 both 127 and 128
        // pass for red; at frame 26 the line gives 246.84, so only 247 does.
        EXPECT_LE(std::abs(c->add_r - exact(frame, 0)), 0.5) << where << " red " << c->add_r;
        EXPECT_LE(std::abs(c->add_g - exact(frame, 1)), 0.5) << where << " green " << c->add_g;
        EXPECT_LE(std::abs(c->add_b - exact(frame, 2)), 0.5) << where << " blue " << c->add_b;
        EXPECT_EQ(c->add_a, 0) << where;
    }

    // Text 59 placed once, stretched; afterwards only the colour changes.
    const swf::PlaceObject2* first = nullptr;
    // There is no break, so with several placements in frame 1 the last one would be examined.
    for (const swf::Tag* t : frames[0])
        if (auto* p = std::get_if<swf::PlaceObject2>(&t->body))
            first = p;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->character_id, 59);
    ASSERT_TRUE(first->matrix);
    // As a 16.16 number this is about 1.5535, the horizontal stretch; the height keeps its factor
    // of 1.
    EXPECT_EQ(first->matrix->scale_x, 101813);
    EXPECT_EQ(first->matrix->scale_y, 65536);
    EXPECT_EQ(first->matrix->translate_x, swf::px_to_twips(-228.30));
    EXPECT_EQ(first->matrix->translate_y, swf::px_to_twips(-38.40));
    // Covers placements at any depth, and a frame without one passes. With no matrix stored after
    // frame 1, the text keeps the position and stretch it was given there.
    for (int f = 2; f <= 100; ++f)
        for (const swf::Tag* t : frames[f - 1])
            if (auto* p = std::get_if<swf::PlaceObject2>(&t->body)) {
                EXPECT_TRUE(p->move) << f;
                EXPECT_FALSE(p->character_id) << f;
                EXPECT_FALSE(p->matrix) << f;
            }
}
