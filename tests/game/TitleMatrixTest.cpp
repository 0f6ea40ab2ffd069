// The title sequence as stored in the built file: every animated depth's
// matrix worked out here from the keyframes and the tween rule, then
// compared with what davizo.swf holds once read back; and frame 76, the
// hand-over to the start screen, record by record.

#include "StoredMovie.h"
#include "swf/Read.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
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

enum class Ease { Linear, In, Out };
// "press to start" keeps its size until its last keyframe.
enum class Scale { Tweens, Held };

// One tween between two keyframes of an object whose transformation point
// `px, py` travels on a straight line while it turns and scales about it.
struct Tween {
    int from, to;
    Ease ease;
    double qx0, qy0, qx1, qy1; // where the point lands at either end
    double ax0, dax, ay0, day; // x- and y-axis angles (degrees) and their turns
    double s0, s1;
    Scale scale = Scale::Tweens;
};

double eased(Ease e, double t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 2 * t - t * t;
    }
    return t;
}

Affine tween_at(const Tween& tw, double px, double py, int frame) {
    const double f = eased(tw.ease, double(frame - tw.from) / (tw.to - tw.from));
    const double rad = std::numbers::pi / 180;
    const double tx_angle = (tw.ax0 + tw.dax * f) * rad;
    const double ty_angle = (tw.ay0 + tw.day * f) * rad;
    const double s = tw.scale == Scale::Held ? tw.s0 : tw.s0 + (tw.s1 - tw.s0) * f;
    Affine m;
    m.a = s * std::cos(tx_angle);
    m.b = s * std::sin(tx_angle);
    m.c = -s * std::sin(ty_angle);
    m.d = s * std::cos(ty_angle);
    const double qx = tw.qx0 + (tw.qx1 - tw.qx0) * f, qy = tw.qy0 + (tw.qy1 - tw.qy0) * f;
    m.tx = qx - (m.a * px + m.c * py);
    m.ty = qy - (m.b * px + m.d * py);
    return m;
}

struct Track {
    uint16_t depth;
    double px, py; // transformation point, own coordinates
    std::vector<Tween> tweens;
    Affine last; // frame 76, exactly as its keyframe is placed
};

const double kLetteringScale = 35808 / 65536.0;
const double kCaptionScale = -104633 / 65536.0;

// The keyframe tables of the five travelling objects, the points given as
// the keyframe matrices put each transformation point.
std::vector<Track> tracks() {
    return {
        {27,
         39.95,
         14.95,
         {{1, 64, Ease::Out, 48.95, 59.30, 338.90, 59.30, 0, 360, 0, 360, 1, 1, Scale::Tweens},
          {64, 76, Ease::In, 338.90, 59.30, 301.90, 58.30, 0, -360, 0, -360, 1, 1, Scale::Tweens}},
         {1, 0, 0, 1, 261.95, 43.35}},
        {26,
         42.85,
         14.95,
         {{1, 50, Ease::In, 485.80, 121.90, 132.85, 121.90, 0, -360, 0, -360, 1, 1, Scale::Tweens},
          {50, 51, Ease::Linear, 132.85, 121.90, 132.85, 121.90, 0, 0, 0, 0, 1, 1, Scale::Tweens},
          {51, 76, Ease::Out, 132.85, 121.90, 286.80, 121.90, 0, 360, 0, 360, 1, 1, Scale::Tweens}},
         {1, 0, 0, 1, 243.95, 106.95}},
        {25,
         0,
         0,
         {{1, 76, Ease::Out, -186.80, 334.75, 348.15, 237.75, 0, -360, 180, -540, kLetteringScale,
           1, Scale::Tweens}},
         {1, 0, 0, 1, 348.15, 237.75}},
        {2,
         0,
         0,
         {{1, 75, Ease::Linear, -216.50, 315.50, 337.45, 319.50, 0, 0, 0, 0, 1, 1, Scale::Tweens}},
         {1, 0, 0, 1, 337.45, 319.50}},
        {1,
         44.60,
         8.86,
         {{1, 76, Ease::In, 827.70 + kCaptionScale * 44.60, 425.10 + kCaptionScale * 8.86,
           233.90 + 44.60, 374.95 + 8.86, 0, 360, 0, 360, kCaptionScale, 1, Scale::Held}},
         {1, 0, 0, 1, 233.90, 374.95}},
    };
}

Affine expected(const Track& track, int frame) {
    if (frame == 76)
        return track.last;
    for (const Tween& tw : track.tweens)
        if (frame >= tw.from && frame <= tw.to)
            return tween_at(tw, track.px, track.py, frame);
    ADD_FAILURE() << "no tween covers frame " << frame;
    return {};
}

Affine stored(const swf::Matrix& m) {
    return {swf::fixed_to_double(m.scale_x),      swf::fixed_to_double(m.rotate_skew0),
            swf::fixed_to_double(m.rotate_skew1), swf::fixed_to_double(m.scale_y),
            swf::twips_to_px(m.translate_x),      swf::twips_to_px(m.translate_y)};
}

} // namespace

TEST(TitleMatrix, StoredMatricesFollowTheKeyframesAndTheTweenRule) {
    // The frames named first are the ones where something turns over: the
    // start, the lettering's flip (22-24), "present" resting (50, 51),
    // "Zorize" stopping (64) and the hand-over (75, 76). The rest follow.
    std::vector<int> frames = {1, 2, 22, 23, 24, 50, 51, 64, 75, 76};
    for (int f = 3; f <= 74; ++f)
        frames.push_back(f);
    for (int frame : frames) {
        const auto list = display_list_at(frame);
        for (const Track& track : tracks()) {
            const auto at = list.find(track.depth);
            ASSERT_NE(at, list.end()) << "depth " << track.depth << " at frame " << frame;
            const Affine got = stored(at->second.matrix), want = expected(track, frame);
            const std::string where =
                "depth " + std::to_string(track.depth) + " at frame " + std::to_string(frame);
            EXPECT_NEAR(got.a, want.a, 0.006) << where;
            EXPECT_NEAR(got.b, want.b, 0.006) << where;
            EXPECT_NEAR(got.c, want.c, 0.006) << where;
            EXPECT_NEAR(got.d, want.d, 0.006) << where;
            EXPECT_NEAR(got.tx, want.tx, 0.3) << where;
            EXPECT_NEAR(got.ty, want.ty, 0.3) << where;
        }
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
