// The score title's colour cycle and the arrow clips' stored ratios.

#include "MovieFixture.h"

#include "content/Clips.h"
#include "game/Characters.h"

using namespace davizo_test;

TEST(ScoreTitle, ColoursOfTheCycle) {
    struct Case {
        int frame;
        std::array<uint8_t, 3> rgb;
    };
    // Pins exact values, including which way halves go: blue is 246.5 at frame 2 and must give
    // 246, but 229.5 at frame 4 and must give 230. A change of rounding shows up here first.
    const Case cases[] = {
        {1, {0, 102, 255}},    {2, {11, 108, 246}},  {4, {32, 121, 230}},
        {13, {128, 179, 153}}, {25, {255, 255, 51}}, {26, {247, 255, 51}},
        {51, {59, 245, 49}},   {76, {245, 4, 10}},   {100, {0, 102, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::score_title_color(c.frame), c.rgb) << "frame " << c.frame;
    // Frames 100 and 1 share a colour, so the step back to the start is not compared.
    for (int f = 2; f <= 100; ++f)
        EXPECT_NE(content::score_title_color(f), content::score_title_color(f - 1)) << f;
}

TEST(ArrowClips, StoredRatiosFrameByFrame) {
    // Yields one entry per frame: the last ratio stored in it, or -1 if none is, which keeps a
    // stored 0 distinct.
    auto ratios_of = [](uint16_t clip_id) {
        std::vector<int> out;
        auto* clip = find_definition<swf::DefineSprite>(built_movie(), clip_id);
        EXPECT_NE(clip, nullptr);
        if (!clip)
            return out;
        for (int f = 1; f <= 20; ++f) {
            int ratio = -1;
            for (auto* t : frame_tags(clip->tags, f))
                if (auto* p = std::get_if<swf::PlaceObject2>(&t->body); p && p->ratio)
                    ratio = *p->ratio;
            out.push_back(ratio);
        }
        return out;
    };
    // Ninths of 65536, rounded: 65536 / 9 = 7281.8 gives 7282.
    const std::vector<int> orange = {-1, 7282, 14564, 21845, 29127, 36409, 43691, 50972, 58254, -1,
                                     0,  7282, 14564, 21845, 29127, 36409, 43691, 50972, 58254, -1};
    // The second stretch runs in tenths instead, so its first step is 6554.
    const std::vector<int> blue = {0,     7282,  14564, 21845, 29127, 36409, 43691,
                                   50972, 58254, 0,     6554,  13107, 19661, 26214,
                                   32768, 39322, 45875, 52429, 58982, -1};
    EXPECT_EQ(ratios_of(game::id::kOrangeArrowClip), orange);
    EXPECT_EQ(ratios_of(game::id::kBlueArrowClip), blue);
}
