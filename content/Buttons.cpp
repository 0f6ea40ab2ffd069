#include "content/Buttons.h"

#include "game/Characters.h"
#include "game/Placement.h"
#include "game/Scripts.h"

namespace content {

namespace id = game::id;
using swf::ButtonRecord;

namespace {

constexpr uint8_t kShown = ButtonRecord::kUp | ButtonRecord::kOver | ButtonRecord::kDown;

ButtonRecord record(uint8_t states, uint16_t character, uint16_t depth, double x, double y) {
    ButtonRecord r;
    r.states = states;
    r.character_id = character;
    r.depth = depth;
    r.matrix = game::translation(x, y);
    return r;
}

} // namespace

// The running arrow in every visible state; the arrow at rest is the hit
// area, so the stretched tip takes no clicks.
base::Result<swf::DefineButton2> start_button() {
    swf::DefineButton2 b;
    b.id = id::kStartButton;
    b.records = {record(kShown, id::kOrangeArrowClip, 1, 0, 0),
                 record(ButtonRecord::kHit, id::kOrangeStretch, 1, 0, 0)};
    b.actions.push_back(TRY(game::release_handler("start_button")));
    return b;
}

base::Result<swf::DefineButton2> confirm_button() {
    swf::DefineButton2 b;
    b.id = id::kConfirmButton;
    b.records = {record(kShown, id::kBlueArrowClip, 1, -7.90, -0.80),
                 record(ButtonRecord::kHit, id::kBlueStretch, 1, -7.90, -0.80)};
    b.actions.push_back(TRY(game::release_handler("confirm_button")));
    return b;
}

// The words change colour under the pointer; the rectangle, drawn with its
// alpha multiplied by 0, only widens the hit area.
base::Result<swf::DefineButton2> play_again_button() {
    swf::DefineButton2 b;
    b.id = id::kPlayAgainButton;
    ButtonRecord box = record(kShown | ButtonRecord::kHit, id::kPlayAgainHitBox, 2, 0.30, 0.25);
    box.color_transform = game::alpha_multiplier(0);
    b.records = {record(ButtonRecord::kUp, id::kPlayAgainText, 1, -67.65, -15.90), box,
                 record(ButtonRecord::kOver | ButtonRecord::kDown | ButtonRecord::kHit,
                        id::kPlayAgainHoverText, 1, -67.65, -15.90)};
    b.actions.push_back(TRY(game::release_handler("play_again_button")));
    return b;
}

} // namespace content
