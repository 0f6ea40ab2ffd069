// Which boxes of a kept picture are drawn again when the display list
// moves on.

#include "player/picture/ChangedArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using picture::ShownItem;
using raster::PixelBox;

// Left, top, right, bottom. kA, kB and kC lie apart, so no two of them join by overlapping; kA
// united with kD is {0, 0, 30, 30}.
constexpr PixelBox kA{0, 0, 10, 10};
constexpr PixelBox kB{50, 50, 60, 60};
constexpr PixelBox kC{100, 0, 120, 20};
constexpr PixelBox kD{5, 5, 30, 30}; // overlaps kA

struct Case {
    const char* what;
    std::vector<ShownItem> before, after;
    // Order counts in the comparison: for the moved item, the new place kC comes before the old
    // one kB.
    std::vector<PixelBox> changed;
};

TEST(ChangedArea, RedrawsTheBoxesOfWhatChangedAppearedOrWentAway) {
    const Case cases[] = {
        {"nothing changed", {{1, kA}, {2, kB}}, {{1, kA}, {2, kB}}, {}},
        {"nothing at all", {}, {}, {}},
        {"one item moved: where it was and where it is",
         {{1, kA}, {2, kB}},
         {{1, kA}, {3, kC}},
         {kC, kB}},
        {"an item appeared", {{1, kA}}, {{1, kA}, {2, kB}}, {kB}},
        {"an item went away", {{1, kA}, {2, kB}}, {{2, kB}}, {kA}},
        {"overlapping boxes become one", {{1, kA}}, {{2, kD}}, {kA.united(kD)}},
        {"an item put below another: only it",
         {{1, kA}, {2, kB}, {3, kC}},
         {{2, kB}, {3, kC}, {1, kA}},
         {kA}},
        {"the same look twice, one gone", {{7, kA}, {7, kA}}, {{7, kA}}, {kA}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::changed_area(c.before, c.after), c.changed) << c.what;
}

TEST(ChangedArea, ManyScatteredChangesBecomeOneBox) {
    std::vector<ShownItem> before, after;
    PixelBox all;
    for (int i = 0; i < 10; ++i) {
        PixelBox const box{i * 20, i * 20, i * 20 + 5, i * 20 + 5};
        before.push_back({static_cast<uint64_t>(i), box});
        // Numbers 100 to 109 match none of 0 to 9, so all ten items count as changed although
        // their boxes are the same. The single box expected is {0, 0, 185, 185}.
        after.push_back({static_cast<uint64_t>(100 + i), box});
        all = all.united(box);
    }
    EXPECT_EQ(picture::changed_area(before, after), std::vector<PixelBox>{all});
}

TEST(ChangedArea, BoxesThatComeBackNeverOverlap) {
    // Items whose boxes chain into each other only once joined.
    std::vector<ShownItem> before{{1, {0, 0, 10, 10}}, {2, {30, 0, 40, 10}}};
    // Overlaps the first box from x 8 to 10 and the second from 30 to 32, while those two lie 20
    // apart. Joining it with only one of them would leave a result that still overlaps the other.
    std::vector<ShownItem> after{{3, {8, 0, 32, 10}}};
    auto const boxes = picture::changed_area(before, after);
    // Stops the test unless there is exactly one box, as boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (PixelBox{0, 0, 40, 10}));
}

} // namespace
