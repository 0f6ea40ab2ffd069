/*
 * Builds the tags of four consecutive frames as edits to one running display list. Each frame
 * removes what it no longer needs, appends its scripts, places its new objects and ends with a
 * show-frame tag. Whatever a frame doesn't remove stays on view in the next, so each removal list
 * depends on what earlier frames left behind. If a frame's scripts can't be had, the error is
 * returned instead of a partial list.
 */
#include "content/Screens.h"

#include "game/Characters.h"
#include "game/Placement.h"
#include "game/Scripts.h"

namespace content {

namespace id = game::id;
using game::Affine;
using game::Placement;

namespace {

// The zeros are the skew terms, so this only scales and moves. With sx alone given, as for the
// miss label (1.122040), the object gets wider but no taller.
Affine at(double x, double y, double sx = 1, double sy = 1) {
    return Affine{sx, 0, 0, sy, x, y};
}

base::Status add_scripts(std::vector<swf::Tag>& t, int frame) {
    for (swf::ActionList& script : TRY(game::frame_scripts(frame)))
        t.push_back(swf::DoAction{std::move(script)});
    return {};
}

} // namespace

base::Result<std::vector<swf::Tag>> screen_frames() {
    std::vector<swf::Tag> t;

    // Clips, buttons and fields carry the 0-based index of the frame that
    // creates them as their ratio.
    // Frame 77, the prompt screen.
    for (uint16_t depth : {1, 2, 25, 26, 27})
        t.push_back(game::remove(depth));
    // Depth 28, filled on frame 1, is not among the removals above and stays until the results
    // screen clears it.
    TRY(add_scripts(t, 77));
    t.push_back(game::place({4, id::kConfirmButton, at(430.85, 249.35), {}, 76, {}}));
    t.push_back(game::place({3, id::kPromptField, at(184, 128.2), {}, 76, {}}));
    t.push_back(game::place({2, id::kQuestionText, at(78, 44.2), {}, {}, {}}));
    t.push_back(game::place({1, id::kGadget, at(0, 0), {}, {}, {}}));
    t.push_back(game::show_frame());

    // Frame 78, the play screen.
    for (uint16_t depth : {1, 2, 3, 4})
        t.push_back(game::remove(depth));
    TRY(add_scripts(t, 78));
    swf::ColorTransform invisible = game::alpha_multiplier(0);
    t.push_back(game::place({10, id::kPlayDoneField, at(-146, 150.2), {}, 77, {}}));
    t.push_back(game::place({9, id::kBannerTitleText, at(62.05, 27.8), {}, {}, {}}));
    // Depth 8 draws beneath the text at depth 9, offset from it by 0.95 px to the right and 1.05
    // px up.
    t.push_back(game::place({8, id::kBannerShadowText, at(63, 26.75), {}, {}, {}}));
    t.push_back(game::place({7, id::kPlayMissField, at(5, 378.5), {}, 77, {}}));
    t.push_back(game::place({6, id::kPlayHitField, at(444.95, 377.5), {}, 77, {}}));
    t.push_back(game::place({5, id::kBanner, at(0, 0), {}, {}, {}}));
    // Alpha 0 keeps the clip on the display list under its name without drawing it.
    t.push_back(game::place({3, id::kMarkerClip, at(272.8, 117.9), invisible, 77, "center"}));
    t.push_back(game::place({1, id::kMarkerClip, at(201.95, -367.3), {}, 77, "point"}));
    t.push_back(game::show_frame());

    // Frame 79, the tally.
    for (uint16_t depth : {1, 3, 10})
        t.push_back(game::remove(depth));
    TRY(add_scripts(t, 79));
    // Takes over the depth and position of the field just removed, which had to go first because a
    // depth holds one object.
    t.push_back(game::place({10, id::kTallyDoneField, at(-146, 150.2), {}, 78, {}}));
    t.push_back(game::show_frame());

    // Frame 80, the results screen.
    for (uint16_t depth : {5, 6, 7, 8, 9, 10, 28})
        t.push_back(game::remove(depth));
    // The removals above empty the display list, so the depths can be filled afresh.
    TRY(add_scripts(t, 80));
    t.push_back(game::place({12, id::kResultThirdField, at(-269.95, 82.55), {}, 79, {}}));
    t.push_back(game::place({11, id::kRatingField, at(77, 331.85), {}, 79, {}}));
    t.push_back(game::place({8, id::kPlayAgainButton, at(276.65, 286.75), {}, 79, {}}));
    t.push_back(game::place({7, id::kHitTheMarkText, at(368.5, 231.9), {}, {}, {}}));
    t.push_back(game::place({6, id::kMissLabelField, at(113.75, 232.4, 1.122040), {}, 79, {}}));
    t.push_back(game::place({4, id::kScoreTitleClip, at(280.5, 30.6), {}, 79, {}}));
    t.push_back(game::place({3, id::kColonText, at(254, 88.5), {}, {}, {}}));
    t.push_back(
        game::place({2, id::kResultMissField, at(38.15, 80.15, 2.067307, 7.547073), {}, 79, {}}));
    t.push_back(
        game::place({1, id::kResultHitField, at(305, 79.9, 2.009613, 7.550980), {}, 79, {}}));
    t.push_back(game::show_frame());
    return t;
}

} // namespace content
