// The movie's shape as the game relies on it: header, exports, the order of
// each frame's removals, scripts and placements, and the game's clips.

#include "MovieFixture.h"

#include "game/Characters.h"
#include "game/Scripts.h"

#include <algorithm>
#include <functional>

using namespace davizo_test;
namespace id = game::id;

namespace {

// The order of the values matters: the frame order test compares them as integers, so a tag of
// kind Other must not come before a removal, script or placement in the frames it checks.
enum class Kind { Remove, Script, Place, Other };

Kind kind_of(const swf::Tag& t) {
    if (std::holds_alternative<swf::RemoveObject2>(t.body))
        return Kind::Remove;
    if (std::holds_alternative<swf::DoAction>(t.body))
        return Kind::Script;
    if (std::holds_alternative<swf::PlaceObject2>(t.body))
        return Kind::Place;
    return Kind::Other;
}

// Looks for a Push directly followed by CallMethod. The method name is on top of the stack at the
// call, so it is the last value of that Push; a name pushed any earlier is not found. Writing the
// bound as i + 1 < size lets an empty list fall through to false without the unsigned size
// wrapping.
bool calls_method(const swf::ActionList& actions, const char* method) {
    for (std::size_t i = 0; i + 1 < actions.size(); ++i) {
        auto* push = std::get_if<swf::action_payload::Push>(&actions[i].payload);
        if (push && actions[i + 1].code == swf::ActionCode::CallMethod && !push->values.empty() &&
            push->values.back().text == method)
            return true;
    }
    return false;
}

} // namespace

TEST(MovieStructure, HeaderAndBackground) {
    const swf::Movie& m = built_movie();
    EXPECT_EQ(m.version, 6);
    // Sizes are in twips, 20 to the pixel: 11000 by 8000 is 550 by 400 pixels.
    EXPECT_EQ(m.frame_size, (swf::Rect{0, 11000, 0, 8000}));
    // The rate is 8.8 fixed point, so 20 frames per second is stored as 5120.
    EXPECT_EQ(m.frame_rate, 20 * 256);
    EXPECT_EQ(m.frame_count, 80);
    // Counts the ShowFrame tags of the main timeline alone, since clips keep theirs in their own
    // tag lists. The number must agree with the header's frame count.
    const auto frames = std::count_if(m.tags.begin(), m.tags.end(), [](const swf::Tag& t) {
        return std::holds_alternative<swf::ShowFrame>(t.body);
    });
    EXPECT_EQ(frames, 80);
    // The background colour has to be the very first tag; any other tag there gives a null
    // pointer, and the assertion stops the test before it is used.
    auto* bg = std::get_if<swf::SetBackgroundColor>(&m.tags.front().body);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->color, (swf::Rgba{0xF2, 0xFF, 0xFF, 255}));
}

TEST(MovieStructure, ExportsNameThePlateFlightAndCrosshairClips) {
    const swf::Movie& m = built_movie();
    const swf::ExportAssets* exports = nullptr;
    for (const swf::Tag& t : m.tags)
        if (auto* e = std::get_if<swf::ExportAssets>(&t.body))
            exports = e;
    ASSERT_NE(exports, nullptr);
    ASSERT_EQ(exports->assets.size(), 2u);
    // Assets are compared by position, so swapping the two exports fails the test even though both
    // names would still be there.
    EXPECT_EQ(exports->assets[0], (swf::ExportAssets::Asset{id::kFlightClip, "cell1"}));
    EXPECT_EQ(exports->assets[1], (swf::ExportAssets::Asset{id::kCrosshairClip, "cursor1"}));
}

TEST(MovieStructure, NoDebuggerRecordUnlessADigestIsGiven) {
    auto has_debugger = [](const swf::Movie& m) {
        return std::any_of(m.tags.begin(), m.tags.end(), [](const swf::Tag& t) {
            return std::holds_alternative<swf::EnableDebugger2>(t.body);
        });
    };
    EXPECT_FALSE(has_debugger(built_movie()));
    auto with = content::build_movie({"$1$abcdefgh$0123456789abcdefghijkl"});
    ASSERT_FALSE(with.is_error());
    EXPECT_TRUE(has_debugger(with.value()));
}

// Walks the tags once in file order, marking an id when its definition has been seen. A use is
// looked up at the moment it is met, so a character defined later in the movie counts as missing.
TEST(MovieStructure, EveryCharacterIsDefinedOnceBeforeItIsUsed) {
    const swf::Movie& m = built_movie();
    std::vector<bool> defined(64, false);
    auto require = [&](uint16_t character) {
        // The bound is tested first, so an id of 64 or more fails the expectation instead of
        // indexing past the table.
        EXPECT_TRUE(character < 64 && defined[character]) << character;
    };
    std::function<void(const std::vector<swf::Tag>&)> check_uses =
        [&](const std::vector<swf::Tag>& tags) {
            // A placement without a character id changes what is already at its depth, so it has
            // no character to look up.
            for (const swf::Tag& t : tags)
                if (auto* p = std::get_if<swf::PlaceObject2>(&t.body); p && p->character_id)
                    require(*p->character_id);
        };
    for (const swf::Tag& t : m.tags) {
        std::visit(
            [&](const auto& body) {
                using T = std::decay_t<decltype(body)>;
                // A clip's contents are checked before its own id is marked further down, so a
                // clip that places itself fails.
                if constexpr (std::is_same_v<T, swf::DefineSprite>)
                    check_uses(body.tags);
                if constexpr (std::is_same_v<T, swf::DefineButton2>)
                    for (auto& r : body.records)
                        require(r.character_id);
                if constexpr (std::is_same_v<T, swf::DefineText>)
                    for (auto& r : body.records)
                        if (r.font_id)
                            require(*r.font_id);
                if constexpr (std::is_same_v<T, swf::DefineEditText>)
                    if (body.font_id)
                        require(*body.font_id);
                // Picks out the tag types that have an id member. DefineFontInfo2 is left out
                // because its id names a font defined by another tag, and counting it would report
                // that font as defined twice.
                if constexpr (requires { body.id; } && !std::is_same_v<T, swf::DefineFontInfo2>) {
                    EXPECT_FALSE(defined[body.id]) << "defined twice: " << body.id;
                    defined[body.id] = true;
                }
            },
            t.body);
        if (auto* p = std::get_if<swf::PlaceObject2>(&t.body); p && p->character_id)
            require(*p->character_id);
    }
    // The ids must also have no gaps: each number from 1 to 63 belongs to some definition.
    for (uint16_t c = 1; c <= 63; ++c)
        EXPECT_TRUE(defined[c]) << "character " << c << " is missing";
}

// A frame lists its removals, then its scripts, then its placements.
TEST(MovieStructure, FramesListRemovalsThenScriptsThenPlacements) {
    const swf::Movie& m = built_movie();
    for (int frame = 77; frame <= 80; ++frame) {
        // Starts at the lowest kind, so a frame may open with any kind. From there the kind may
        // stay or rise: Remove, Script, Script, Place passes, while Place followed by Script
        // fails.
        Kind last = Kind::Remove;
        for (const swf::Tag* t : frame_tags(m.tags, frame)) {
            Kind k = kind_of(*t);
            EXPECT_GE(static_cast<int>(k), static_cast<int>(last)) << "frame " << frame;
            last = k;
        }
    }
}

TEST(MovieStructure, FramesWithScripts) {
    const swf::Movie& m = built_movie();
    for (int frame = 1; frame <= 80; ++frame) {
        auto tags = frame_tags(m.tags, frame);
        auto scripts = std::count_if(tags.begin(), tags.end(),
                                     [](auto* t) { return kind_of(*t) == Kind::Script; });
        // Frames 1 to 75 have no script, frame 78 has two, and frames 76, 77, 79 and 80 have one
        // each.
        int expected = frame == 78 ? 2 : (frame >= 76 ? 1 : 0);
        EXPECT_EQ(scripts, expected) << "frame " << frame;
    }
    // Frame 78: the crosshair script, then the plate script.
    auto tags = frame_tags(m.tags, 78);
    // The pointers lead into the movie that built_movie() keeps for the whole run, so they outlive
    // the loop that collects them.
    std::vector<const swf::ActionList*> scripts;
    for (auto* t : tags)
        if (auto* a = std::get_if<swf::DoAction>(&t->body))
            scripts.push_back(&a->actions);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_TRUE(calls_method(*scripts[0], "hide"));
    EXPECT_TRUE(calls_method(*scripts[1], "attachMovie"));
}

// Frame 76: the arrow clip is removed, the stop stored right after, and the
// start button placed at the same depth and origin with ratio 75.
TEST(MovieStructure, StartScreenHandsTheArrowToTheStartButton) {
    auto tags = frame_tags(built_movie().tags, 76);
    // The size is asserted, not just expected, because the first two tags are indexed below.
    ASSERT_GE(tags.size(), 7u);
    auto* removal = std::get_if<swf::RemoveObject2>(&tags[0]->body);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->depth, 2);
    EXPECT_EQ(kind_of(*tags[1]), Kind::Script);
    const swf::PlaceObject2* button = nullptr;
    for (auto* t : tags)
        if (auto* p = std::get_if<swf::PlaceObject2>(&t->body);
            p && p->character_id == id::kStartButton)
            button = p;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->depth, 2);
    EXPECT_EQ(button->ratio, 75);
    // Twips again: the origin is at 337.45 by 319.5 pixels.
    EXPECT_EQ(button->matrix->translate_x, 6749);
    EXPECT_EQ(button->matrix->translate_y, 6390);
}

// The clip waits three empty frames, places the plate in frame 4 and runs its scripts in frame 5.
// Scripts of one frame run in the order they are listed, so the order checked here decides which
// runs first.
TEST(MovieStructure, PlateFlightClipHasTheMissTestBeforeTheFlightStep) {
    auto* flight = find_definition<swf::DefineSprite>(built_movie(), id::kFlightClip);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->frame_count, 5);
    for (int f = 1; f <= 3; ++f)
        EXPECT_TRUE(frame_tags(flight->tags, f).empty());
    auto frame4 = frame_tags(flight->tags, 4);
    ASSERT_EQ(frame4.size(), 1u);
    auto* cell = std::get_if<swf::PlaceObject2>(&frame4[0]->body);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->character_id, id::kPlateClip);
    EXPECT_EQ(cell->name, "cell");
    EXPECT_EQ(cell->matrix->translate_x, -26);
    EXPECT_EQ(cell->matrix->translate_y, 12);

    // Both scripts are compiled afresh and compared whole with the ones stored in the clip, so a
    // change in either the script or its place in the frame shows up.
    auto frame5 = frame_tags(flight->tags, 5);
    auto miss = game::compile_script("flight_miss");
    auto step = game::compile_script("flight_step");
    ASSERT_FALSE(miss.is_error());
    ASSERT_FALSE(step.is_error());
    std::vector<swf::ActionList> scripts;
    for (auto* t : frame5)
        if (auto* a = std::get_if<swf::DoAction>(&t->body))
            scripts.push_back(a->actions);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], miss.value());
    EXPECT_EQ(scripts[1], step.value());
}

TEST(MovieStructure, PlateClipShattersInFiveFramesAndEndsAtTheTally) {
    auto* plate = find_definition<swf::DefineSprite>(built_movie(), id::kPlateClip);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->frame_count, 7);
    // Frame 2 takes the button away, so the plate is hit only once.
    auto frame2 = frame_tags(plate->tags, 2);
    // Guards the index below: the removal must be the frame's first tag, and an empty frame has
    // none.
    ASSERT_FALSE(frame2.empty());
    auto* removal = std::get_if<swf::RemoveObject2>(&frame2[0]->body);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->depth, 1);
    // Frames 3 to 6 fade the shards by 205, 128, 51 and 26 of 256.
    const int16_t fade[] = {205, 128, 51, 26};
    // Each tag in these frames must be a placement with a colour transform. The multipliers are
    // parts of 256, so frame 4 with 128 shows the shards at half opacity; the red multiplier stays
    // at 256, which leaves that channel unchanged.
    for (int f = 3; f <= 6; ++f) {
        for (auto* t : frame_tags(plate->tags, f)) {
            auto* p = std::get_if<swf::PlaceObject2>(&t->body);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->color_transform.has_value());
            EXPECT_EQ(p->color_transform->mult_a, fade[f - 3]);
            EXPECT_EQ(p->color_transform->mult_r, 256);
        }
    }
}

TEST(MovieStructure, EveryGameScriptCompiles) {
    auto names = game::script_names();
    // Without a lower bound, an empty list of names would skip the loop and pass.
    EXPECT_GE(names.size(), 14u);
    for (auto name : names) {
        auto compiled = game::compile_script(name);
        EXPECT_FALSE(compiled.is_error())
            << name << ": " << (compiled.is_error() ? compiled.error().reason : "");
        // The compiled list is looked at only on success; a script that compiles to no actions at
        // all also fails.
        if (!compiled.is_error()) {
            EXPECT_FALSE(compiled.value().empty()) << name;
        }
    }
}
