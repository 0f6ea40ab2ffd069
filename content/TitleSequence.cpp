/*
 * Generates the opening animation as tags, computing a matrix for each animated depth from a table
 * of keyframes. Frame 1 places the objects, later frames move them by depth, and the last swaps
 * one for a button and adds scripts. For a given depth and frame, title_matrix finds the tween
 * that covers it, and tweened blends position, angles and scale by one eased fraction. Objects
 * spin about their own transformation point, so it is this point, not the origin, that travels in
 * a straight line.
 */
#include "content/TitleSequence.h"

#include "game/Characters.h"
#include "game/Scripts.h"

#include <cmath>
#include <numbers>

namespace content {

namespace id = game::id;
using game::Affine;

namespace {

enum class Ease { Linear, In, Out };

// The two axes have separate angles. Equal angles give a plain rotation; different ones skew or
// flip, as 0 and 180 mirror the object vertically.
struct Key {
    int frame;
    double origin_x, origin_y; // where the keyframe's matrix puts the object's origin
    double angle_x, angle_y;   // degrees, clockwise on screen
    double scale;
};

// A tween from one key to the next; `turn_x`/`turn_y` are the whole turns
// the tween adds to the angle difference.
struct Tween {
    Key from, to;
    Ease ease;
    double turn_x, turn_y;
    // Keeps the starting scale until the end key, where the scale jumps to that key's own value.
    bool hold_scale;
};

// The tweens must be in frame order and at least one, since title_matrix falls back on the last
// one's end key.
struct Animated {
    int depth;
    double point_x, point_y; // transformation point, own coordinates
    std::vector<Tween> tweens;
};

// Maps 0 to 0 and 1 to 1. Halfway through, In has covered 0.25 of the way and Out 0.75.
double eased(double t, Ease e) {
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

// The first two terms are where the x axis lands and the next two where the y axis lands, with y
// pointing down.
Affine key_matrix(const Key& k) {
    const double ax = k.angle_x * std::numbers::pi / 180, ay = k.angle_y * std::numbers::pi / 180;
    return Affine{k.scale * std::cos(ax),
                  k.scale * std::sin(ax),
                  -k.scale * std::sin(ay),
                  k.scale * std::cos(ay),
                  k.origin_x,
                  k.origin_y};
}

// Where a matrix puts the transformation point.
void landing(const Affine& m, double px, double py, double& qx, double& qy) {
    qx = m.a * px + m.c * py + m.tx;
    qy = m.b * px + m.d * py + m.ty;
}

Affine tweened(const Animated& object, const Tween& tw, int frame) {
    // The end key is returned exactly, which drops the added whole turns and any held scale.
    if (frame == tw.to.frame)
        return key_matrix(tw.to);
    // Depth 27 at frame 22 has t = 21/63 = 1/3, which Out eases to 5/9, so its 360-degree turn
    // stands at 200 degrees.
    const double t = double(frame - tw.from.frame) / (tw.to.frame - tw.from.frame);
    const double f = eased(t, tw.ease);
    double ax, ay, bx, by;
    landing(key_matrix(tw.from), object.point_x, object.point_y, ax, ay);
    landing(key_matrix(tw.to), object.point_x, object.point_y, bx, by);
    const double qx = ax + (bx - ax) * f, qy = ay + (by - ay) * f;
    // The added turns are what make an object spin when both keys have the same angle; their sign
    // sets the direction.
    const double theta_x = tw.from.angle_x + (tw.to.angle_x - tw.from.angle_x + tw.turn_x) * f;
    const double theta_y = tw.from.angle_y + (tw.to.angle_y - tw.from.angle_y + tw.turn_y) * f;
    const double s =
        tw.hold_scale ? tw.from.scale : tw.from.scale + (tw.to.scale - tw.from.scale) * f;
    const double rx = theta_x * std::numbers::pi / 180, ry = theta_y * std::numbers::pi / 180;
    Affine m{s * std::cos(rx), s * std::sin(rx), -s * std::sin(ry), s * std::cos(ry), 0, 0};
    // Solves landing() for the translation, so that the rotated and scaled transformation point
    // falls on (qx, qy). The origin itself swings around that point.
    m.tx = qx - (m.a * object.point_x + m.c * object.point_y);
    m.ty = qy - (m.b * object.point_x + m.d * object.point_y);
    return m;
}

const std::vector<Animated>& animated_objects() {
    // Both scales are whole multiples of 1/65536, the step of the format's 16.16 matrix numbers.
    // The caption's is about -1.597, and the minus sign turns it by half a circle.
    constexpr double kLetteringStart = 35808 / 65536.0;
    constexpr double kCaptionScale = -104633 / 65536.0;
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const std::vector<Animated> objects = {
        {27,
         39.95,
         14.95,
         {{{1, 9.00, 44.35, 0, 0, 1}, {64, 298.95, 44.35, 0, 0, 1}, Ease::Out, 360, 360, false},
          {{64, 298.95, 44.35, 0, 0, 1},
           {76, 261.95, 43.35, 0, 0, 1},
           Ease::In,
           -360,
           -360,
           false}}},
        {26,
         42.85,
         14.95,
         {{{1, 442.95, 106.95, 0, 0, 1}, {50, 90.00, 106.95, 0, 0, 1}, Ease::In, -360, -360, false},
          {{50, 90.00, 106.95, 0, 0, 1}, {51, 90.00, 106.95, 0, 0, 1}, Ease::Linear, 0, 0, false},
          {{51, 90.00, 106.95, 0, 0, 1},
           {76, 243.95, 106.95, 0, 0, 1},
           Ease::Out,
           360,
           360,
           false}}},
        // The lettering's x axis turns by -360 degrees; its y axis from 180 to
        // -360, the difference (-180) plus one more anticlockwise turn.
        {25,
         0,
         0,
         {{{1, -186.80, 334.75, 0, 180, kLetteringStart},
           {76, 348.15, 237.75, 0, 0, 1},
           Ease::Out,
           -360,
           -360,
           false}}},
        {2,
         0,
         0,
         {{{1, -216.50, 315.50, 0, 0, 1},
           {75, 337.45, 319.50, 0, 0, 1},
           Ease::Linear,
           0,
           0,
           false}}},
        {1,
         44.60,
         8.86,
         {{{1, 827.70, 425.10, 0, 0, kCaptionScale},
           {76, 233.90, 374.95, 0, 0, 1},
           Ease::In,
           360,
           360,
           true}}},
    };
    return objects;
}

} // namespace

// A frame shared by two tweens, such as 64 at depth 27, goes to the earlier one and gets its end
// key, which equals the next one's start. A frame outside the object's tweens gets its last key,
// and a depth not in the table gets a default Affine.
Affine title_matrix(int depth, int frame) {
    for (const Animated& object : animated_objects()) {
        if (object.depth != depth)
            continue;
        for (const Tween& tw : object.tweens)
            if (frame >= tw.from.frame && frame <= tw.to.frame)
                return tweened(object, tw, frame);
        return key_matrix(object.tweens.back().to);
    }
    return Affine{};
}

base::Result<std::vector<swf::Tag>> title_frames() {
    std::vector<swf::Tag> t;
    // Frame 1: all six objects, the off-stage `k` field first.
    t.push_back(
        game::place({28, id::kTitleThirdField, Affine{1, 0, 0, 1, -269.95, 82.55}, {}, {}, {}}));
    t.push_back(game::place({27, id::kZorizeText, title_matrix(27, 1), {}, {}, {}}));
    t.push_back(game::place({26, id::kPresentText, title_matrix(26, 1), {}, {}, {}}));
    t.push_back(game::place({25, id::kTitleLettering, title_matrix(25, 1), {}, {}, {}}));
    t.push_back(game::place({2, id::kArrowClip, title_matrix(2, 1), {}, {}, {}}));
    t.push_back(game::place({1, id::kPressToStartText, title_matrix(1, 1), {}, {}, {}}));
    t.push_back(game::show_frame());

    // Frames 2 to 75: one full matrix per animated depth; "present" rests
    // at frame 51.
    for (int frame = 2; frame <= 75; ++frame) {
        for (int depth : {27, 26, 25, 2, 1}) {
            // The matrices for frames 50 and 51 are equal, and an object keeps its matrix until it
            // is moved, so no tag is needed.
            if (depth == 26 && frame == 51)
                continue;
            t.push_back(game::move(static_cast<uint16_t>(depth), title_matrix(depth, frame)));
        }
        t.push_back(game::show_frame());
    }

    // Frame 76, the start screen: the arrow clip gives way to the start
    // button, which shows the same arrow at the same place.
    t.push_back(game::remove(2));
    for (swf::ActionList& script : TRY(game::frame_scripts(76)))
        t.push_back(swf::DoAction{std::move(script)});
    t.push_back(game::move(27, title_matrix(27, 76)));
    t.push_back(game::move(26, title_matrix(26, 76)));
    t.push_back(game::move(25, title_matrix(25, 76)));
    // Depth 2 was emptied above before being reused. The position repeats the arrow's end key, so
    // a change to one needs the same change to the other.
    t.push_back(game::place({2, id::kStartButton, Affine{1, 0, 0, 1, 337.45, 319.50}, {}, 75, {}}));
    t.push_back(game::move(1, title_matrix(1, 76)));
    t.push_back(game::show_frame());
    return t;
}

} // namespace content
