#include "content/Clips.h"

#include "game/Characters.h"
#include "game/Placement.h"

#include <cmath>

namespace content {

namespace id = game::id;
using game::Affine;
using game::Placement;

namespace {

// round(k * 65536 / n): step k of n steps toward a morph's end.
uint16_t morph_ratio(int k, int n) {
    return static_cast<uint16_t>((2 * k * 65536 + n) / (2 * n));
}

swf::Tag move_ratio(uint16_t depth, uint16_t ratio) {
    return game::place(
        Placement{depth, std::nullopt, std::nullopt, std::nullopt, ratio, std::nullopt});
}

} // namespace

swf::DefineSprite title_arrow_clip() {
    swf::DefineSprite clip{id::kArrowClip, 1, {}};
    clip.tags.push_back(game::place({1, id::kOrangeArrow, Affine{}, {}, {}, {}}));
    clip.tags.push_back(game::show_frame());
    return clip;
}

// The tip runs out in nine steps, holds two frames stretched, runs back in
// nine and rests two frames (frame 20 and the next cycle's frame 1).
swf::DefineSprite orange_arrow_clip() {
    swf::DefineSprite clip{id::kOrangeArrowClip, 20, {}};
    auto& t = clip.tags;
    t.push_back(game::place({1, id::kOrangeStretch, Affine{}, {}, {}, {}}));
    t.push_back(game::show_frame());
    for (int k = 1; k <= 8; ++k) {
        t.push_back(move_ratio(1, morph_ratio(k, 9)));
        t.push_back(game::show_frame());
    }
    t.push_back(game::remove(1));
    t.push_back(
        game::place({1, id::kOrangeArrow, Affine{77635 / 65536.0, 0, 0, 1, 12.00, 0}, {}, {}, {}}));
    t.push_back(game::show_frame());
    t.push_back(game::remove(1));
    t.push_back(game::place({1, id::kOrangeRelax, Affine{}, {}, 0, {}}));
    t.push_back(game::show_frame());
    for (int k = 1; k <= 8; ++k) {
        t.push_back(move_ratio(1, morph_ratio(k, 9)));
        t.push_back(game::show_frame());
    }
    t.push_back(game::remove(1));
    t.push_back(game::place({1, id::kOrangeArrow, Affine{}, {}, {}, {}}));
    t.push_back(game::show_frame());
    return clip;
}

// Out in nine steps, full stretch for one frame (switched in place to the
// relaxing morph), back in ten, rest two frames.
swf::DefineSprite blue_arrow_clip() {
    swf::DefineSprite clip{id::kBlueArrowClip, 20, {}};
    auto& t = clip.tags;
    t.push_back(game::place({1, id::kBlueStretch, Affine{}, {}, 0, {}}));
    t.push_back(game::show_frame());
    for (int k = 1; k <= 8; ++k) {
        t.push_back(move_ratio(1, morph_ratio(k, 9)));
        t.push_back(game::show_frame());
    }
    {
        swf::PlaceObject2 swap;
        swap.move = true;
        swap.depth = 1;
        swap.character_id = id::kBlueRelax;
        swap.ratio = 0;
        t.push_back(swap);
        t.push_back(game::show_frame());
    }
    for (int k = 1; k <= 9; ++k) {
        t.push_back(move_ratio(1, morph_ratio(k, 10)));
        t.push_back(game::show_frame());
    }
    t.push_back(game::remove(1));
    t.push_back(game::place({1, id::kBlueArrow, Affine{}, {}, {}, {}}));
    t.push_back(game::show_frame());
    return clip;
}

swf::DefineSprite marker_clip() {
    swf::DefineSprite clip{id::kMarkerClip, 1, {}};
    clip.tags.push_back(game::place({1, id::kMarkerDot, Affine{}, {}, {}, {}}));
    clip.tags.push_back(game::show_frame());
    return clip;
}

std::array<uint8_t, 3> score_title_color(int frame) {
    struct Key {
        int frame;
        int rgb[3];
    };
    static constexpr Key keys[] = {{1, {0, 102, 255}},
                                   {25, {255, 255, 51}},
                                   {50, {51, 255, 51}},
                                   {75, {255, 0, 0}},
                                   {100, {0, 102, 255}}};
    std::array<uint8_t, 3> out{};
    for (std::size_t i = 0; i + 1 < std::size(keys); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (frame < a.frame || frame > b.frame)
            continue;
        // value_A + (value_B - value_A) (k - A) / (B - A), rounded to the
        // nearest whole number. The fraction is taken in single precision,
        // which settles the exact halves of the first leg: frame 2 stores
        // blue 246 for 246.5, frame 4 stores 230 for 229.5.
        const float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
        for (int c = 0; c < 3; ++c) {
            const double v = a.rgb[c] + (b.rgb[c] - a.rgb[c]) * static_cast<double>(t);
            out[c] = static_cast<uint8_t>(std::lround(v));
        }
        break;
    }
    return out;
}

// The heading's colour cycles; its matrix never changes.
swf::DefineSprite score_title_clip() {
    swf::DefineSprite clip{id::kScoreTitleClip, 100, {}};
    for (int frame = 1; frame <= 100; ++frame) {
        auto color = score_title_color(frame);
        swf::ColorTransform cx;
        cx.has_mult = true;
        cx.mult_r = cx.mult_g = cx.mult_b = 0;
        cx.mult_a = 256;
        cx.has_add = true;
        cx.add_r = color[0];
        cx.add_g = color[1];
        cx.add_b = color[2];
        cx.add_a = 0;
        if (frame == 1)
            clip.tags.push_back(game::place({1,
                                             id::kYourScoreText,
                                             Affine{101813 / 65536.0, 0, 0, 1, -228.30, -38.40},
                                             cx,
                                             {},
                                             {}}));
        else
            clip.tags.push_back(game::place({1, std::nullopt, std::nullopt, cx, {}, {}}));
        clip.tags.push_back(game::show_frame());
    }
    return clip;
}

} // namespace content
