// How many items at the foot of the display list the frame drawer keeps in
// its backdrop, frame after frame, from where each frame first changed.

#include "player/picture/Backdrop.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using picture::BackdropDepth;

// The cases are written in terms of kRaise and follow the constant as long as it is above 1: at 1
// a single frame would already raise the depth.
constexpr int kRaise = BackdropDepth::kFramesToRaise;

std::vector<std::size_t> repeated(std::size_t value, int times) {
    // Parentheses, not braces, which would make a list of the two numbers. A negative count would
    // turn into a huge size in the cast.
    return std::vector<std::size_t>(static_cast<std::size_t>(times), value);
}

std::vector<std::size_t> joined(std::initializer_list<std::vector<std::size_t>> parts) {
    std::vector<std::size_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Case {
    const char* what;
    // Must be as long as depths, as whole vectors are compared.
    std::vector<std::size_t> first_changes; // one per frame
    std::vector<std::size_t> depths;        // what each frame draws with
};

TEST(BackdropDepth, FollowsWhatStaysAsItIsAndIgnoresOneFrameChanges) {
    // Fourth case traced: after kRaise nines the depth is 9; a lone 3 leaves it there, the 0 after
    // it brings it to the higher of the two, 3, and the next 0 to 0. In the fifth, the nines after
    // the 2s are counted afresh.
    const Case cases[] = {
        {"a game: the plate (item 9) moves on every frame", repeated(9, kRaise + 2),
         joined({repeated(0, kRaise - 1), repeated(9, 3)})},
        {"everything moves (the title sequence): no backdrop", repeated(0, 2 * kRaise),
         repeated(0, 2 * kRaise)},
        {"a counter goes up once: drawn into the backdrop, the depth stays",
         joined({repeated(9, kRaise), {3}, repeated(9, kRaise)}),
         joined({repeated(0, kRaise - 1), repeated(9, kRaise + 2)})},
        {"changes under it two frames running bring it down to the higher",
         joined({repeated(9, kRaise), {3, 0}, repeated(0, 2)}),
         joined({repeated(0, kRaise - 1), {9, 9, 3, 0, 0}})},
        {"raised again once the lower items have stayed for a while",
         joined({repeated(9, kRaise), {2, 2}, repeated(9, kRaise + 1)}),
         joined({repeated(0, kRaise - 1), {9, 9}, repeated(2, kRaise), repeated(9, 2)})},
        {"a new item at the bottom each frame keeps it at 0",
         joined({repeated(9, kRaise), repeated(0, kRaise)}),
         joined({repeated(0, kRaise - 1), {9, 9}, repeated(0, kRaise - 1)})},
    };
    for (const Case& c : cases) {
        // One object per case, since next() carries state between frames.
        BackdropDepth depth;
        std::vector<std::size_t> got;
        for (std::size_t first : c.first_changes)
            got.push_back(depth.next(first));
        EXPECT_EQ(got, c.depths) << c.what;
    }
}

TEST(BackdropDepth, StartsAgainAfterAWholeRedraw) {
    BackdropDepth depth;
    for (int i = 0; i < kRaise; ++i)
        depth.next(9);
    ASSERT_EQ(depth.next(9), 9u);
    depth.reset();
    // A single 9 gives 0 here because reset() also clears the run of frames counted so far.
    EXPECT_EQ(depth.next(9), 0u);
}

} // namespace
