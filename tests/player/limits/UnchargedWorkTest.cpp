// Work that follows the display tree's size and no action counted: a
// button's hit area of clips nested many deep, a clip's bounds, the paths
// reports name, and a clip that duplicates itself inside a button. Each
// movie is small and made here; each case ends in a clear report or in
// the action budget, with the player's own accounting.

#include "StagePlay.h"

#include "player/stage/HitTest.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// `source` for ever (the compiler has no loops): only the budget ends it.
swf::DoAction forever(std::string_view source) {
    swf::ActionList body = actions(source);
    const auto bytes = static_cast<int16_t>(swf::write_actions(body).size() - 1 + 5);
    body.push_back(
        {swf::ActionCode::Jump, swf::action_payload::Branch{static_cast<int16_t>(-bytes)}});
    return swf::DoAction{body};
}

bool any_says(const std::vector<std::string>& reports, std::string_view what) {
    for (const auto& r : reports)
        if (r.find(what) != std::string::npos)
            return true;
    return false;
}

constexpr uint8_t kAllStates = swf::ButtonRecord::kUp | swf::ButtonRecord::kOver |
                               swf::ButtonRecord::kDown | swf::ButtonRecord::kHit;

swf::DefineButton2 button_of(uint16_t id, std::vector<std::pair<uint16_t, uint8_t>> records) {
    swf::DefineButton2 b;
    b.id = id;
    uint16_t depth = 1;
    for (auto [character, states] : records) {
        swf::ButtonRecord r;
        r.character_id = character;
        r.states = states;
        r.depth = depth++;
        b.records.push_back(r);
    }
    return b;
}

// Clips `levels` deep over shape 1, each placing the one below `count`
// times, ids from `first`; returns the top clip's id.
uint16_t nested_clips(std::vector<swf::Tag>& definitions, uint16_t first, int levels, int count) {
    uint16_t below = 1;
    for (int level = 0; level < levels; ++level) {
        std::vector<swf::Tag> frame;
        for (int p = 0; p < count; ++p)
            frame.emplace_back(place(static_cast<uint16_t>(p + 1), below, p, p));
        const auto id = static_cast<uint16_t>(first + level);
        definitions.emplace_back(sprite(id, {frame}));
        below = id;
    }
    return below;
}

TEST(UnchargedWork, AClipDuplicatingItselfInAButtonIsRefusedAndTheButtonKeepsItsRecords) {
    MovieBuilder b;
    b.definitions = {
        rectangle(1, 0, 0, 40, 40),
        sprite(2, {{place(1, 1), script("if (!n) n = 0; n = n + 1; "
                                        "this.duplicateMovieClip(\"copy\" + n, 10 + n);")},
                   {}}),
        button_of(3, {{2, kAllStates}})};
    b.frames = {{place(1, 3, 100, 100, "b")}};
    auto s = start(b);
    // Over, pressed, out and back: each shows the button's state anew.
    for (movie::Point p :
         {movie::Point{110, 110}, movie::Point{300, 300}, movie::Point{115, 115}}) {
        s->pointer_move(p);
        s->pointer_press();
        s->frame_tick();
        s->pointer_release();
        s->frame_tick();
    }
    const std::vector<std::string> reports = errors(*s);
    EXPECT_TRUE(
        any_says(reports, "duplicateMovieClip: a clip inside a button cannot be duplicated"));
    const stage::Instance* button = s->find("_root.b");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->children.size(), 1u) << "the button shows its one record, no copies";
    for (const auto& [key, child] : button->children)
        EXPECT_EQ(child->record_index, 0);
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1}));
}

TEST(UnchargedWork, AHitAreaOfNestedClipsIsTestedOnlyUpToItsBoundAndCharged) {
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 20, 20)};
    // 6 levels of 6 placements: 46,656 squares; 2 levels of 3: 9.
    const uint16_t huge = nested_clips(b.definitions, 10, 6, 6);
    const uint16_t small = nested_clips(b.definitions, 20, 2, 3);
    b.definitions.push_back(button_of(30, {{1, swf::ButtonRecord::kUp | swf::ButtonRecord::kOver},
                                           {huge, swf::ButtonRecord::kHit}}));
    b.definitions.push_back(button_of(31, {{1, swf::ButtonRecord::kUp | swf::ButtonRecord::kOver},
                                           {small, swf::ButtonRecord::kHit}}));
    b.frames = {{place(1, 30, 50, 50, "huge"), place(2, 31, 400, 300, "small"), script("stop();")}};
    auto s = start(b);
    ASSERT_TRUE(errors(*s).empty());

    const uint64_t before = s->work_done();
    s->pointer_move({250, 200}); // over neither
    const uint64_t spent = s->work_done() - before;
    EXPECT_GE(spent, stage::kMaxHitTests) << "the huge hit area is tested to its bound";
    EXPECT_LE(spent, stage::kMaxHitSearch) << "and no further";
    EXPECT_EQ(errors(*s),
              std::vector<std::string>{"button 30: a hit area holds more than the 4096 shapes a "
                                       "hit test looks at: the rest of it takes no pointer"});
    s->pointer_move({251, 200});
    EXPECT_TRUE(errors(*s).empty()) << "reported once";

    // Within its bound a hit area takes the pointer as before.
    s->pointer_move({405, 305});
    EXPECT_EQ(s->find("_root.small")->button_state, stage::ButtonState::Over);
    // The huge one takes it where its first squares are.
    s->pointer_move({55, 55});
    EXPECT_EQ(s->find("_root.huge")->button_state, stage::ButtonState::Over);
}

TEST(UnchargedWork, ReadingOrSettingTheWidthOfALargeClipCountsItsInstances) {
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 10, 10)};
    // 4 levels of 8, each a pixel further: 4,681 instances, 38 px a side.
    const uint16_t tree = nested_clips(b.definitions, 10, 4, 8);
    const std::size_t instances = 8 + 64 + 512 + 4096 + 1;
    const struct {
        const char* label;
        const char* round;
        const char* read;
    } cases[] = {{"_width read", "n = n + 1; w = tree._width;", "w"},
                 {"_height read", "n = n + 1; w = tree._height;", "w"},
                 {"_width set", "n = n + 1; tree._width = 40 + n;", nullptr}};
    for (const auto& c : cases) {
        MovieBuilder m = b;
        m.frames = {{place(1, tree, 0, 0, "tree")}, {script("stop(); n = 0;"), forever(c.round)}};
        auto s = start(m);
        s->frame_tick();
        EXPECT_TRUE(any_says(errors(*s), "ran past its action budget")) << c.label;
        const double rounds = number(*s, "n");
        // Without the walk counted: about 100,000 rounds in the tick.
        const double most = static_cast<double>(avm::kActionsPerTick / instances);
        EXPECT_LE(rounds, most + 1) << c.label;
        EXPECT_GE(rounds, most / 2) << c.label;
        if (c.read) {
            EXPECT_EQ(number(*s, c.read), 38) << c.label;
        }
    }
}

TEST(UnchargedWork, AReportNamesAClipByAPathOfBoundedLength) {
    // A clip whose every other frame fails, named "f", under a holder.
    const swf::DefineSprite failing = sprite(2, {{script("attachMovie(\"none\", \"x\", 1);")}, {}});
    const std::string_view failure = ": attachMovie: nothing is exported as \"none\"";

    // The holder renamed to a 1 MiB name.
    std::string doubling = "s = \"0123456789abcdef\";";
    for (int i = 0; i < 16; ++i)
        doubling += " s = s + s;";
    MovieBuilder b;
    b.definitions = {failing, sprite(3, {{place(1, 2, 0, 0, "f")}})};
    b.frames = {
        {place(1, 3, 0, 0, "holder"), script("stop(); " + doubling + " holder._name = s;")}};
    auto s = start(b);
    (void)errors(*s);
    s->frame_tick();
    s->frame_tick();
    std::vector<std::string> reports = errors(*s);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].substr(0, reports[0].find(failure)),
              "frame 1 of _root.0123456789abcdef0123456789abcdef0123456789abcdef....f");

    // A chain of 30 clips with names of 40 characters: the first levels and
    // the last, the middle left out.
    MovieBuilder deep;
    deep.definitions = {failing};
    uint16_t below = 2;
    std::string below_name = "f";
    for (uint16_t level = 0; level < 30; ++level) {
        const auto id = static_cast<uint16_t>(10 + level);
        deep.definitions.push_back(sprite(id, {{place(1, below, 0, 0, below_name)}}));
        below = id;
        below_name = std::string(39, static_cast<char>('a' + level % 26)) + "!";
    }
    deep.frames = {{place(1, below, 0, 0, below_name), script("stop();")}};
    s = start(deep);
    reports = errors(*s);
    ASSERT_EQ(reports.size(), 1u);
    const std::string where = reports[0].substr(0, reports[0].find(failure));
    EXPECT_LE(where.size(), std::string("frame 1 of ").size() + stage::kMaxReportPathBytes);
    EXPECT_EQ(where.substr(0, 28), "frame 1 of _root." + std::string(11, 'd')) << where;
    EXPECT_NE(where.find("..."), std::string::npos) << where;
    EXPECT_EQ(where.substr(where.size() - 7), std::string(4, 'a') + "!.f") << where;
}

} // namespace
