// The title sequence as stored in the built file: the animated depths'
// matrices, worked out by hand from the keyframes and the tween rule,
// against what davizo.swf holds once read back; and frame 76, the
// hand-over to the start screen, record by record.

#include "StoredMovie.h"
#include "swf/Read.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace {

using davizo_test::frames_of;
using davizo_test::stored_bytes;
using davizo_test::stored_movie;

struct Placed {
    uint16_t character = 0;
    swf::Matrix matrix;
};

// The main timeline's depths after applying every removal and placement up
// to and including `frame`.
std::map<uint16_t, Placed> display_list_at(int frame) {
    std::map<uint16_t, Placed> list;
    const auto frames = frames_of(stored_movie().tags);
    for (int f = 1; f <= frame && f <= static_cast<int>(frames.size()); ++f)
        for (const swf::Tag* t : frames[f - 1]) {
            if (auto* r = std::get_if<swf::RemoveObject2>(&t->body))
                list.erase(r->depth);
            if (auto* p = std::get_if<swf::PlaceObject2>(&t->body)) {
                Placed& slot = list[p->depth];
                if (p->character_id)
                    slot = Placed{*p->character_id, {}};
                if (p->matrix)
                    slot.matrix = *p->matrix;
            }
        }
    return list;
}

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine stored(const swf::Matrix& m) {
    return {swf::fixed_to_double(m.scale_x),      swf::fixed_to_double(m.rotate_skew0),
            swf::fixed_to_double(m.rotate_skew1), swf::fixed_to_double(m.scale_y),
            swf::twips_to_px(m.translate_x),      swf::twips_to_px(m.translate_y)};
}

} // namespace

TEST(TitleMatrix, StoredMatricesFollowTheKeyframesAndTheTweenRule) {
    // Worked out by hand from the keyframes and the tween rule: between two
    // keyframes the transformation point (px, py) travels on a straight
    // line from q0 to q1 while the object turns (x axis by ax0 + dax f,
    // y axis by ay0 + day f) and scales (s0 to s1) about it, with
    // t = (frame - from) / (to - from) and f = t (linear), t^2 (ease in) or
    // 2t - t^2 (ease out). Then a = s cos(x angle), b = s sin(x angle),
    // c = -s sin(y angle), d = s cos(y angle), and (tx, ty) = q - M (px, py).
    // For example "Zorize" (depth 27, point (39.95, 14.95)) at frame 70
    // eases in from keyframe 64 (q0 = (338.90, 59.30)) to 76 (q1 =
    // (301.90, 58.30)), turning back by 360 degrees: t = 6/12, f = 1/4, the
    // angle -90 degrees, so a = d = 0, b = -1, c = 1, q = (329.65, 59.05),
    // tx = 329.65 - 14.95 = 314.70, ty = 59.05 + 39.95 = 99.00.
    //  - depth 27: 1-64 ease out, q (48.95, 59.30) -> (338.90, 59.30), +360.
    //  - depth 26, point (42.85, 14.95): 1-50 ease in, q (485.80, 121.90) ->
    //    (132.85, 121.90), -360; resting at 51; 51-76 ease out to
    //    (286.80, 121.90), +360.
    //  - depth 25, point (0, 0): 1-76 ease out, (-186.80, 334.75) ->
    //    (348.15, 237.75), x axis 0 -> -360, y axis 180 -> -360, scale
    //    35808/65536 -> 1.
    //  - depth 2, point (0, 0): 1-75 linear, (-216.50, 315.50) ->
    //    (337.45, 319.50), no turn.
    //  - depth 1, point (44.60, 8.86): 1-76 ease in, +360, its scale held at
    //    -104633/65536 (-1.5966) until keyframe 76; the point goes from
    //    (827.70, 425.10) + 1.5966 (-44.60, -8.86) to (278.50, 383.81).
    // The frames are where something turns over (the start, the lettering
    // edge-on at 23, "present" resting at 50 and 51, "Zorize" stopping at
    // 64, the last frame before the hand-over) and one in each stretch.
    const struct {
        uint16_t depth;
        int frame;
        Affine want;
    } cases[] = {
        {27, 2, {0.9805, 0.1966, -0.1966, 0.9805, 21.85, 36.79}},      // f = 0.0315
        {27, 32, {-0.0502, -0.9987, 0.9987, -0.0502, 251.17, 99.95}},  // f = 0.7420
        {27, 64, {1, 0, 0, 1, 298.95, 44.35}},                         // f = 1
        {27, 70, {0, -1, 1, 0, 314.70, 99.00}},                        // f = 1/4
        {27, 75, {0.5373, 0.8434, -0.8434, 0.5373, 298.95, 16.73}},    // f = 0.8403
        {26, 2, {1.0000, -0.0026, 0.0026, 1.0000, 442.76, 107.06}},    // f = 0.0004
        {26, 25, {0.0634, -0.9980, 0.9980, 0.0634, 383.49, 163.72}},   // f = 0.2399
        {26, 50, {1, 0, 0, 1, 90.00, 106.95}},                         // f = 1
        {26, 51, {1, 0, 0, 1, 90.00, 106.95}},                         // at rest
        {26, 60, {-0.8430, -0.5379, 0.5379, -0.8430, 251.82, 157.55}}, // f = 0.5904
        {26, 75, {0.9999, -0.0101, 0.0101, 0.9999, 243.56, 107.38}},   // f = 0.9984
        {25, 2, {0.5507, -0.0925, -0.1380, -0.5411, -172.63, 332.18}}, // f = 0.0265
        {25, 23, {-0.7735, 0.0030, 0.7735, -0.0045, 81.01, 286.19}},   // f = 0.5006
        {25, 38, {-0.0372, 0.8828, -0.5840, -0.6630, 210.82, 262.65}}, // f = 0.7433
        {25, 75, {0.9999, 0.0011, -0.0017, 0.9999, 348.05, 237.77}},   // f = 0.9998
        {2, 2, {1, 0, 0, 1, -209.01, 315.55}},                         // f = 1/74
        {2, 38, {1, 0, 0, 1, 60.48, 317.50}},                          // f = 1/2
        {2, 75, {1, 0, 0, 1, 337.45, 319.50}},                         // f = 1
        {1, 2, {-1.5966, -0.0018, 0.0018, -1.5966, 827.60, 425.17}},   // f = 0.0002
        {1, 38, {-0.0664, -1.5952, 1.5952, -0.0664, 628.99, 476.08}},  // f = 0.2434
        {1, 75, {-1.5745, 0.2645, -0.2645, -1.5745, 363.73, 386.68}},  // f = 0.9735
    };
    for (const auto& c : cases) {
        const auto list = display_list_at(c.frame);
        const std::string where =
            "depth " + std::to_string(c.depth) + " at frame " + std::to_string(c.frame);
        const auto at = list.find(c.depth);
        ASSERT_NE(at, list.end()) << where;
        const Affine got = stored(at->second.matrix);
        EXPECT_NEAR(got.a, c.want.a, 0.006) << where;
        EXPECT_NEAR(got.b, c.want.b, 0.006) << where;
        EXPECT_NEAR(got.c, c.want.c, 0.006) << where;
        EXPECT_NEAR(got.d, c.want.d, 0.006) << where;
        EXPECT_NEAR(got.tx, c.want.tx, 0.3) << where;
        EXPECT_NEAR(got.ty, c.want.ty, 0.3) << where;
    }
}

TEST(TitleMatrix, LetteringFlipsOverAtFrame23) {
    // Mirrored (negative area) up to 22, edge-on at 23, upright from 24.
    const struct {
        int frame;
        int sign;
    } cases[] = {{1, -1}, {22, -1}, {23, 0}, {24, 1}, {76, 1}};
    for (const auto& c : cases) {
        const Affine m = stored(display_list_at(c.frame).at(25).matrix);
        const double area = m.a * m.d - m.b * m.c;
        if (c.sign == 0) {
            EXPECT_NEAR(area, 0, 0.006) << c.frame;
        } else {
            EXPECT_GT(area * c.sign, 0.01) << c.frame;
        }
    }
}

TEST(TitleMatrix, FrameOnePlacesSixObjectsWithAMatrixOnly) {
    const auto frames = frames_of(stored_movie().tags);
    ASSERT_GE(frames.size(), 76u);
    const struct {
        uint16_t depth, character;
        double tx, ty;
    } want[] = {{28, 19, -269.95, 82.55},  {27, 20, 9.00, 44.35},    {26, 21, 442.95, 106.95},
                {25, 22, -186.80, 334.75}, {2, 24, -216.50, 315.50}, {1, 25, 827.70, 425.10}};
    std::vector<const swf::PlaceObject2*> placed;
    for (const swf::Tag* t : frames[0])
        if (auto* p = std::get_if<swf::PlaceObject2>(&t->body))
            placed.push_back(p);
    ASSERT_EQ(placed.size(), std::size(want));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const swf::PlaceObject2& p = *placed[i];
        EXPECT_FALSE(p.move) << i;
        EXPECT_EQ(p.depth, want[i].depth) << i;
        EXPECT_EQ(p.character_id, want[i].character) << i;
        ASSERT_TRUE(p.matrix) << i;
        EXPECT_EQ(p.matrix->translate_x, swf::px_to_twips(want[i].tx)) << i;
        EXPECT_EQ(p.matrix->translate_y, swf::px_to_twips(want[i].ty)) << i;
        EXPECT_FALSE(p.color_transform) << i;
        EXPECT_FALSE(p.name) << i;
        EXPECT_FALSE(p.ratio) << i;
    }
    // The field bound to `k` never moves.
    for (std::size_t f = 1; f < 76; ++f)
        for (const swf::Tag* t : frames[f])
            if (auto* p = std::get_if<swf::PlaceObject2>(&t->body)) {
                EXPECT_NE(p->depth, 28) << "frame " << f + 1;
            }
}

TEST(TitleMatrix, FrameSeventySixChangesInStoredOrder) {
    const auto frames = frames_of(stored_movie().tags);
    ASSERT_GE(frames.size(), 76u);
    const auto& tags = frames[75];
    ASSERT_EQ(tags.size(), 7u);
    auto* removal = std::get_if<swf::RemoveObject2>(&tags[0]->body);
    ASSERT_NE(removal, nullptr) << "the arrow clip's removal comes first";
    EXPECT_EQ(removal->depth, 2);
    EXPECT_NE(std::get_if<swf::DoAction>(&tags[1]->body), nullptr)
        << "the script that stops the timeline comes right after the removal";

    struct Change {
        uint16_t depth;
        bool move;
        std::optional<uint16_t> character;
        double tx, ty;
        std::optional<uint16_t> ratio;
    };
    const Change want[] = {{27, true, {}, 261.95, 43.35, {}},
                           {26, true, {}, 243.95, 106.95, {}},
                           {25, true, {}, 348.15, 237.75, {}},
                           {2, false, 29, 337.45, 319.50, 75},
                           {1, true, {}, 233.90, 374.95, {}}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        auto* p = std::get_if<swf::PlaceObject2>(&tags[2 + i]->body);
        ASSERT_NE(p, nullptr) << "change " << i + 2;
        const Change& w = want[i];
        EXPECT_EQ(p->depth, w.depth) << i;
        EXPECT_EQ(p->move, w.move) << i;
        EXPECT_EQ(p->character_id, w.character) << i;
        EXPECT_EQ(p->ratio, w.ratio) << i;
        EXPECT_FALSE(p->color_transform) << i;
        EXPECT_FALSE(p->name) << i;
        ASSERT_TRUE(p->matrix) << i;
        // Keyframe 76: upright at full size, exactly.
        const Affine m = stored(*p->matrix);
        EXPECT_EQ(m.a, 1) << i;
        EXPECT_EQ(m.b, 0) << i;
        EXPECT_EQ(m.c, 0) << i;
        EXPECT_EQ(m.d, 1) << i;
        EXPECT_EQ(p->matrix->translate_x, swf::px_to_twips(w.tx)) << i;
        EXPECT_EQ(p->matrix->translate_y, swf::px_to_twips(w.ty)) << i;
    }
}
