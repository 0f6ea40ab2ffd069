// The baked tweens of the title sequence against the figures they must
// reach: keyframes exactly, the turns in between, the lettering's flip.

#include "MovieFixture.h"

#include "content/TitleSequence.h"
#include "swf/Units.h"

#include <cmath>
#include <numbers>

using namespace davizo_test;

namespace {

double degrees_off_upright(const game::Affine& m) {
    double angle = std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    return std::abs(angle);
}

// Looks only at the tags of the one frame, so nullptr means that frame places nothing at this
// depth, not that the depth is empty on screen.
const swf::PlaceObject2* placement_at(int frame, uint16_t depth) {
    for (auto* t : frame_tags(built_movie().tags, frame))
        if (auto* p = std::get_if<swf::PlaceObject2>(&t->body); p && p->depth == depth)
            return p;
    return nullptr;
}

} // namespace

TEST(TitleSequence, KeyframesAreShownExactly) {
    struct Case {
        int depth, frame;
        double tx, ty, a, d;
    };
    // Scales are written as 65536ths, the unit of the stored fixed-point numbers: 35808 / 65536 is
    // about 0.546. Opposite signs of a and d flip a picture over; two negative ones turn it by 180
    // degrees.
    const Case cases[] = {
        {27, 1, 9.00, 44.35, 1, 1},
        {27, 64, 298.95, 44.35, 1, 1},
        {27, 76, 261.95, 43.35, 1, 1},
        {26, 50, 90.00, 106.95, 1, 1},
        {26, 76, 243.95, 106.95, 1, 1},
        {25, 1, -186.80, 334.75, 35808 / 65536.0, -35808 / 65536.0},
        {25, 76, 348.15, 237.75, 1, 1},
        {2, 75, 337.45, 319.50, 1, 1},
        {1, 1, 827.70, 425.10, -104633 / 65536.0, -104633 / 65536.0},
        {1, 76, 233.90, 374.95, 1, 1},
    };
    for (const Case& c : cases) {
        game::Affine m = content::title_matrix(c.depth, c.frame);
        EXPECT_NEAR(m.tx, c.tx, 1e-9) << c.depth << "@" << c.frame;
        EXPECT_NEAR(m.ty, c.ty, 1e-9) << c.depth << "@" << c.frame;
        EXPECT_NEAR(m.a, c.a, 1e-9) << c.depth << "@" << c.frame;
        EXPECT_NEAR(m.d, c.d, 1e-9) << c.depth << "@" << c.frame;
    }
}

TEST(TitleSequence, TurnsInBetween) {
    // "Zorize" is still 57.4 degrees off upright at frame 75; the caption
    // 170.5 degrees and still enlarged.
    EXPECT_NEAR(degrees_off_upright(content::title_matrix(27, 75)), 57.4, 0.15);
    game::Affine caption = content::title_matrix(1, 75);
    // Its negative scale turns it by another 180 degrees.
    EXPECT_NEAR(degrees_off_upright(caption), 170.5, 0.1);
    // The length of the transformed x axis gives the size whatever the turn. 1.59657 is 104633 /
    // 65536, the scale of frame 1, so the caption has not shrunk yet one frame before it stands at
    // scale 1.
    EXPECT_NEAR(std::hypot(caption.a, caption.b), 1.59657, 1e-4);
}

TEST(TitleSequence, LetteringIsMirroredUntilFrame22AndEdgeOnAt23) {
    for (int frame = 1; frame <= 76; ++frame) {
        game::Affine m = content::title_matrix(25, frame);
        // The determinant's sign tells a mirrored picture from a turned one, which a alone cannot.
        // With a = 0.546, d = -0.546 and no skew it is about -0.298, so mirrored.
        double area = m.a * m.d - m.b * m.c;
        if (frame <= 22)
            EXPECT_LT(area, 0) << frame;
        else if (frame == 23)
            EXPECT_NEAR(area, 0, 0.006) << frame;
        else
            EXPECT_GT(area, 0) << frame;
    }
}

TEST(TitleSequence, StoredMovesFollowTheRuleAndPresentRestsAtFrame51) {
    for (int frame = 2; frame <= 75; ++frame) {
        for (uint16_t depth : {27, 26, 25, 2, 1}) {
            const swf::PlaceObject2* p = placement_at(frame, depth);
            // No tag is stored here, so the object keeps the placement it had at frame 50.
            if (depth == 26 && frame == 51) {
                EXPECT_EQ(p, nullptr);
                continue;
            }
            // Fatal, because the lines below dereference p.
            ASSERT_NE(p, nullptr) << depth << "@" << frame;
            ASSERT_TRUE(p->move);
            game::Affine want = content::title_matrix(depth, frame);
            // The stored values are rounded, so they may stray from the computed matrix: 0.3 px is
            // 6 twips.
            EXPECT_NEAR(swf::twips_to_px(p->matrix->translate_x), want.tx, 0.3);
            EXPECT_NEAR(swf::twips_to_px(p->matrix->translate_y), want.ty, 0.3);
            EXPECT_NEAR(swf::fixed_to_double(p->matrix->scale_x), want.a, 0.006);
            EXPECT_NEAR(swf::fixed_to_double(p->matrix->rotate_skew1), want.c, 0.006);
        }
    }
}
