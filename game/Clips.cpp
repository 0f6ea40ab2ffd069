#include "game/Clips.h"

#include "game/Characters.h"
#include "game/Placement.h"
#include "game/Scripts.h"

#include <array>

namespace game {

namespace {

struct ShardFrame {
    double x, y;
    Affine skew; // a, b, c, d only
};

// Each shard's position and slant in the plate clip's frames 2 to 6.
struct ShardCourse {
    uint16_t shape;
    uint16_t depth;
    std::array<ShardFrame, 5> frames;
};

Affine slant(double c) {
    return Affine{1, 0, c, 1, 0, 0};
}

const std::array<ShardCourse, 5> kShards = {{
    {id::kShard[0],
     5,
     {{{21.3, 7.8, {}},
       {32.3, 16.8, slant(-0.3361)},
       {49.3, 24.8, slant(-0.5903)},
       {70.3, 39.8, {1, 0, -0.5904, 1.0001, 0, 0}},
       {87.3, 62.8, {1, 0, -0.5904, 1.0001, 0, 0}}}}},
    {id::kShard[1],
     4,
     {{{-44.9, 5.55, {}},
       {-58.9, 17.55, slant(0.3540)},
       {-85.85, 23.55, slant(1.0221)},
       {-108.85, 33.55, {1, 0, 0.7055, 0.6903, 0, 0}},
       {-163.85, 62.55, {1, 0, 0.7055, 0.6903, 0, 0}}}}},
    {id::kShard[2],
     3,
     {{{-57.8, -12.45, {}},
       {-67.8, -13.45, slant(-0.5141)},
       {-87.8, -26.45, slant(-0.6684)},
       {-111.8, -47.45, {1, 0, -0.3591, 0.5373, 0, 0}},
       {-143.8, -64.45, {1, 0, -0.3591, 0.5373, 0, 0}}}}},
    {id::kShard[3],
     2,
     {{{57.2, -12.1, {}},
       {66.2, -12.1, slant(-0.8579)},
       {92.2, -12.1, {0.8993, 0.1174, -0.8579, 1, 0, 0}},
       {129.2, -14.1, {1.2512, 0.1634, -0.8579, 1, 0, 0}},
       {177.2, -14.1, {1.2512, 0.1634, -0.8579, 1, 0, 0}}}}},
    {id::kShard[4],
     1,
     {{{-4.1, -24.25, {}},
       {-4.1, -32.25, slant(-0.7930)},
       {13.9, -38.25, slant(-1.6167)},
       {52.9, -59.25, {0.7357, 0, -1.1894, 0.7357, 0, 0}},
       {97.9, -81.25, {0.7357, 0, -1.1894, 0.7357, 0, 0}}}}},
}};

// The shards' alpha in frames 3 to 6, of 256.
constexpr std::array<int16_t, 4> kShardFade = {205, 128, 51, 26};

Affine at(const ShardFrame& f) {
    return Affine{f.skew.a, f.skew.b, f.skew.c, f.skew.d, f.x, f.y};
}

swf::Tag script(swf::ActionList actions) {
    return swf::DoAction{std::move(actions)};
}

} // namespace

base::Result<swf::DefineButton2> plate_button() {
    swf::DefineButton2 button;
    button.id = id::kPlateButton;
    swf::ButtonRecord record;
    record.states = swf::ButtonRecord::kUp | swf::ButtonRecord::kOver | swf::ButtonRecord::kDown |
                    swf::ButtonRecord::kHit;
    record.character_id = id::kPlateShape;
    record.depth = 1;
    button.records.push_back(record);
    button.actions.push_back(TRY(release_handler("plate_button")));
    return button;
}

base::Result<swf::DefineSprite> plate_clip() {
    swf::DefineSprite clip;
    clip.id = id::kPlateClip;
    clip.frame_count = 7;
    auto& t = clip.tags;

    // Frame 1: the whole plate, waiting.
    t.push_back(script(TRY(compile_script("plate_rest"))));
    t.push_back(place({1, id::kPlateButton, Affine{}, {}, 0, {}}));
    t.push_back(show_frame());

    // Frame 2: the plate bursts into its five shards.
    t.push_back(remove(1));
    for (const ShardCourse& s : kShards)
        t.push_back(place({s.depth, s.shape, at(s.frames[0]), {}, {}, {}}));
    t.push_back(show_frame());

    // Frames 3 to 6: the shards fly apart and fade.
    for (std::size_t f = 1; f < 5; ++f) {
        for (const ShardCourse& s : kShards)
            t.push_back(place({s.depth,
                               std::nullopt,
                               at(s.frames[f]),
                               alpha_multiplier(kShardFade[f - 1]),
                               {},
                               {}}));
        t.push_back(show_frame());
    }

    // Frame 7: gone; the tally counts the plate.
    for (const ShardCourse& s : kShards)
        t.push_back(remove(s.depth));
    t.push_back(script(TRY(compile_script("plate_shattered"))));
    t.push_back(show_frame());
    return clip;
}

base::Result<swf::DefineSprite> flight_clip() {
    swf::DefineSprite clip;
    clip.id = id::kFlightClip;
    clip.frame_count = 5;
    auto& t = clip.tags;
    // Frames 1 to 3: nothing yet; the launch column and row are set by the
    // play screen's script.
    for (int f = 0; f < 3; ++f)
        t.push_back(show_frame());
    // Frame 4: the plate clip, below the stage.
    t.push_back(place({1, id::kPlateClip, Affine{1, 0, 0, 1, -1.3, 0.6}, {}, 3, "cell"}));
    t.push_back(show_frame());
    // Frame 5: the miss test and the flight step. The move takes effect only
    // on the first pass: once the step has moved `cell`, the timeline no
    // longer does.
    t.push_back(script(TRY(compile_script("flight_miss"))));
    t.push_back(script(TRY(compile_script("flight_step"))));
    t.push_back(move(1, Affine{1, 0, 0, 1, -0.3, -0.4}));
    t.push_back(show_frame());
    return clip;
}

swf::DefineSprite crosshair_clip() {
    swf::DefineSprite clip;
    clip.id = id::kCrosshairClip;
    clip.frame_count = 1;
    constexpr double s = 1.838745;
    struct Element {
        uint16_t depth, character;
        double scale, x, y;
    };
    const Element elements[] = {
        {1, id::kCrosshairRing, 1, 0, 0},          {2, id::kCrosshairOne, s, -15.55, -35.55},
        {3, id::kCrosshairZero, s, 0.05, 27.35},   {4, id::kCrosshairBars, s, 3.85, 26.6},
        {5, id::kCrosshairCaret, s, 31.8, -4.75},  {6, id::kCrosshairBar, s, 33.1, -2.9},
        {7, id::kCrosshairCaret, -s, -31.85, 7.1}, {8, id::kCrosshairBar, -s, -33.1, 5.3},
    };
    for (const Element& e : elements)
        clip.tags.push_back(
            place({e.depth, e.character, Affine{e.scale, 0, 0, e.scale, e.x, e.y}, {}, {}, {}}));
    clip.tags.push_back(show_frame());
    return clip;
}

swf::ExportAssets exports() {
    swf::ExportAssets assets;
    assets.assets.push_back({id::kFlightClip, "cell1"});
    assets.assets.push_back({id::kCrosshairClip, "cursor1"});
    return assets;
}

} // namespace game
