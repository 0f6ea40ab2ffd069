// The player's limits. A movie that runs away (an endless loop, a chain of
// jumps, a clip that holds itself, a text that keeps doubling, a megabyte
// pasted into a field) meets a limit: the breach is reported with a clear
// reason and the movie goes on with its next frame tick.
//
// Every fixture plays the breach in frame 1 and, in frame 2, sets `after`
// and stops: reaching it is the proof that the movie went on.

#include "StagePlay.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fixture;
using swf::ActionCode;
namespace payload = swf::action_payload;

// All the values travel in one Push action, so filling the stack this way costs a single action of
// the budget however many values there are.
swf::Action push(std::vector<swf::PushValue> values) {
    return {ActionCode::Push, payload::Push{std::move(values)}};
}
swf::Action push_text(std::string text) {
    return push({swf::PushValue::string(std::move(text))});
}
swf::Action op(ActionCode code) {
    return swf::Action::simple(code);
}
// A Jump record is 5 bytes long; its offset counts from its end.
swf::Action jump(int16_t offset) {
    // An offset of -5 lands on the jump's own first byte, which makes the shortest endless loop.
    // An offset of -6 also takes in the one-byte action in front of it, such as PushDuplicate.
    return {ActionCode::Jump, payload::Branch{offset}};
}
// Call takes the frame number from the stack, so the push has to come first. Frames count from 1:
// call_frame(3) reaches the first frame handed to breach_movie as `more`.
swf::ActionList call_frame(int frame) {
    return {push({swf::PushValue::int32(frame)}), op(ActionCode::Call)};
}

// Frames in `more` become frame 3, 4 and so on. Frame 2 stops the playhead, so they run only when
// a script calls them and a breach inside them belongs to the tick that made the call.
MovieBuilder breach_movie(std::vector<swf::Tag> definitions, std::vector<swf::Tag> frame1,
                          Frames more = {}) {
    MovieBuilder b;
    b.definitions = std::move(definitions);
    b.frames = {std::move(frame1), {script("after = 1; stop();")}};
    for (auto& frame : more)
        b.frames.push_back(std::move(frame));
    return b;
}

// Each report goes on an indented line of its own below the failure message. An empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "\n  " + l;
    return out;
}

// The breach was reported with `reason`; the next tick runs frame 2, and
// runs it without a report.
void expect_reported_and_going_on(stage::Stage& s, std::string_view reason, const char* label) {
    // Reading the reports also has to empty the list: the last check of this helper expects none
    // after the tick, and the ones from the breach would otherwise still be there. For the same
    // reason they are read before the tick.
    const std::vector<std::string> reports = errors(s);
    bool found = false;
    for (const auto& r : reports)
        found = found || r.find(reason) != std::string::npos;
    // An EXPECT and not an ASSERT, so a wrong reason still lets the tick below show whether the
    // movie went on.
    EXPECT_TRUE(found) << label << ": no report says \"" << reason
                       << "\"; reports:" << joined(reports);
    s.frame_tick();
    EXPECT_EQ(text(s, "after"), "1") << label << ": the movie did not go on";
    EXPECT_EQ(errors(s), std::vector<std::string>{}) << label << ": the next tick";
}

// The instance itself counts as 1, so a call on the root includes the root in the total. The
// display list test relies on this when it compares the total with kMaxInstances.
std::size_t count_instances(const stage::Instance& i) {
    std::size_t n = 1;
    for (const auto& [key, child] : i.children)
        n += count_instances(*child);
    return n;
}

// An instance without children has 0 levels, so the root is not counted: a root holding one clip
// that holds another gives 2. Each child counts as a level whatever its kind, which is exact here
// because the movies measured with it hold nothing but clips.
int clip_levels(const stage::Instance& i) {
    int deepest = 0;
    for (const auto& [key, child] : i.children)
        deepest = std::max(deepest, 1 + clip_levels(*child));
    return deepest;
}

// The first two cases loop inside one action list, the third spreads its loop over two frame
// scripts. All three must end in the same report, so the budget has to be shared by everything
// that runs in a tick and not start afresh with each script.
TEST(PlayerLimits, TheActionBudgetEndsLoopsAndChainsOfJumps) {
    const struct {
        const char* label;
        std::vector<swf::Tag> frame1;
    } cases[] = {
        {"an endless loop", {swf::DoAction{{jump(-5)}}}},
        {"an endless loop after a script that ran",
         {script("before = 1;"), swf::DoAction{{jump(-5)}}}},
        // A jump's target frame runs its scripts within the tick, so two
        // frames that jump to each other never end by themselves.
        {"two frames of a clip that jump to each other", {place(1, 10)}},
    };
    // Defined in every case but placed only by the third, so it does not disturb the other two.
    const swf::DefineSprite ping_pong =
        sprite(10, {{script("gotoAndStop(2);")}, {script("gotoAndStop(1);")}});
    for (const auto& c : cases) {
        // Frame 1 runs inside start(), so the breach has already happened and been reported when
        // the helper reads the errors.
        auto s = start(breach_movie({ping_pong}, c.frame1));
        expect_reported_and_going_on(*s, "action budget (1000000 actions a frame tick)", c.label);
    }
}

TEST(PlayerLimits, TheValueStackHoldsAtMost4096Values) {
    // One value more than fits, in a single action: the limit has to be checked for each value
    // pushed or for the whole record, not just once between actions.
    std::vector<swf::PushValue> many(avm::kMaxStack + 1, swf::PushValue::int32(1));
    // 4095 values, to which the case adds the text "full" as number 4096. The Pop after it shows
    // that the script was still running with a full stack.
    std::vector<swf::PushValue> all_but_one(avm::kMaxStack - 1, swf::PushValue::int32(1));
    const struct {
        const char* label;
        swf::ActionList actions;
        bool overflows;
    } cases[] = {
        {"one Push of 4097 values", {push(many)}, true},
        {"PushDuplicate in a loop",
         {push({swf::PushValue::int32(1)}), op(ActionCode::PushDuplicate), jump(-6)},
         true},
        {"4096 values fit", {push(all_but_one), push_text("full"), op(ActionCode::Pop)}, false},
    };
    // The PushDuplicate loop starts with one value and adds one per turn of two actions. It asks
    // for value 4097 at about its 8192nd action, far below the budget of 1000000, so it is the
    // stack limit that ends it and not the action budget.
    for (const auto& c : cases) {
        auto s = start(breach_movie({}, {swf::DoAction{c.actions}}));
        if (c.overflows) {
            expect_reported_and_going_on(*s, "the value stack overflowed (4096 values)", c.label);
        } else {
            // This case has no breach to recover from, so the absence of reports is all that is
            // checked.
            EXPECT_EQ(errors(*s), std::vector<std::string>{}) << c.label;
        }
    }
}

// Frame 1 calls frame 3 in every case, and the case decides what frames 3 and 4 do. The breach
// therefore happens inside a called frame, and the error has to end the nested calls without
// stopping the movie. In the last case the argument count is pushed before the name, because
// CallFunction takes the name off first.
TEST(PlayerLimits, RecursionEndsAtSixteenNestedCallsAndFunctionsDoNotRun) {
    const struct {
        const char* label;
        swf::ActionList frame3, frame4;
        const char* reason;
    } cases[] = {
        {"a frame that calls itself", call_frame(3), {}, "Call nests deeper than 16"},
        {"two frames that call each other", call_frame(4), call_frame(3),
         "Call nests deeper than 16"},
        // The player runs no functions, so nothing can recurse through them.
        {"DefineFunction",
         {{ActionCode::DefineFunction, payload::Raw{{'f', 0, 0, 0, 0, 0}}}},
         {},
         "the action DefineFunction (0x9B) is not supported"},
        {"DefineFunction2",
         {{ActionCode::DefineFunction2, payload::Raw{{'f', 0, 0, 0, 0, 0, 0, 0, 0, 0}}}},
         {},
         "the action DefineFunction2 (0x8E) is not supported"},
        {"a call of an undefined function",
         {push({swf::PushValue::int32(0)}), push_text("f"), op(ActionCode::CallFunction)},
         {},
         "there is no function \"f\""},
    };
    // A case without a fourth frame still gets one, holding an empty action list, so every movie
    // has the same four frames.
    for (const auto& c : cases) {
        auto s = start(breach_movie({}, {swf::DoAction{call_frame(3)}},
                                    {{swf::DoAction{c.frame3}}, {swf::DoAction{c.frame4}}}));
        expect_reported_and_going_on(*s, c.reason, c.label);
    }
    // Calls nested below the limit run to their end.
    swf::ActionList chain_end = {push_text("deep"), push({swf::PushValue::int32(1)}),
                                 op(ActionCode::SetVariable)};
    Frames chain;
    // With a limit of 16 the loop makes frames 3 to 16, each calling the next, and chain_end
    // becomes frame 17. Counting the call from frame 1, that is 15 nested calls, one below the
    // limit.
    for (int f = 3; f < 3 + avm::kMaxCallDepth - 2; ++f)
        chain.push_back({swf::DoAction{call_frame(f + 1)}});
    chain.push_back({swf::DoAction{chain_end}});
    auto s = start(breach_movie({}, {swf::DoAction{call_frame(3)}}, chain));
    EXPECT_EQ(errors(*s), std::vector<std::string>{});
    // Only the innermost frame sets `deep`, so the value proves that the whole chain was walked.
    EXPECT_EQ(text(*s, "deep"), "1");
}

// s = s + s (or s add s), `times` times over, from 16 bytes.
swf::ActionList doubling(ActionCode concat, int times) {
    // SetVariable takes the value first and the name after it, so the name is pushed before the
    // text.
    swf::ActionList list = {push_text("s"), push_text("0123456789abcdef"),
                            op(ActionCode::SetVariable)};
    for (int i = 0; i < times; ++i) {
        // The first "s" is the name for the closing SetVariable and waits under the two operands:
        // name, s, s becomes name, s+s. When the concatenation fails the script ends before
        // SetVariable, so `s` keeps the last text that fitted.
        list.insert(list.end(),
                    {push_text("s"), push_text("s"), op(ActionCode::GetVariable), push_text("s"),
                     op(ActionCode::GetVariable), op(concat), op(ActionCode::SetVariable)});
    }
    return list;
}

TEST(PlayerLimits, AScriptMakesTextsOfAtMost4MiB) {
    // Sixteen bytes doubled 18 times are 16 * 262144 = 4194304, exactly the limit. A 19th doubling
    // would need 8388608, the size named in the reports of the two cases that ask for 40.
    swf::ActionList five_copies = doubling(ActionCode::Add2, 18);
    // Four copies are 4 * 4194304 = 16777216 bytes, which is still allowed, and the fifth goes
    // over. Each text is legal by itself, so this reaches the limit on the total and not the one
    // on a single text.
    for (int i = 0; i < 5; ++i)
        five_copies.insert(five_copies.end(), {push_text("s"), op(ActionCode::GetVariable)});
    const struct {
        const char* label;
        swf::ActionList actions;
        const char* reason; // nullptr: no breach
    } cases[] = {
        {"Add2 doubling past the limit", doubling(ActionCode::Add2, 40),
         "a text of 8388608 bytes is longer than a script may make (4194304 bytes)"},
        {"StringAdd doubling past the limit", doubling(ActionCode::StringAdd, 40),
         "a text of 8388608 bytes is longer than a script may make (4194304 bytes)"},
        {"doubling up to the limit exactly", doubling(ActionCode::Add2, 18), nullptr},
        {"five copies of the longest text on the stack", five_copies,
         "the value stack holds more than 16777216 bytes of text"},
    };
    for (const auto& c : cases) {
        auto s = start(breach_movie({}, {swf::DoAction{c.actions}}));
        // The text stops growing at the last doubling that fits.
        EXPECT_EQ(text(*s, "s").size(), avm::kMaxTextBytes) << c.label;
        // `s` has the same size in every case, so only the report tells a breach from a text that
        // just fits.
        if (c.reason)
            expect_reported_and_going_on(*s, c.reason, c.label);
        else
            EXPECT_EQ(errors(*s), std::vector<std::string>{}) << c.label;
    }
}

// Each case puts text into the focused field by another route: typing, pasting, or a script's
// variable followed by an edit. What does not fit is cut from the new text and counted, while the
// part that fits is kept.
TEST(PlayerLimits, AFieldHoldsAtMost4MiBOfText) {
    using stage::EditKey;
    constexpr std::size_t kFull = stage::kMaxFieldBytes;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // The std::string constructor repeats a single char, and "€" takes three bytes in UTF-8, so
    // longer pieces need this helper.
    auto repeat = [](std::string_view piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // `kept` and `left_out` add up to the full size asked for. For the three-byte characters,
    // 1398101 * 3 = 4194303 bytes are kept and 4500000 - 4194303 = 305697 are left out; the last
    // free byte stays empty because a character is not split.
    const struct {
        const char* label;
        std::function<void(stage::Stage&)> edit;
        std::size_t kept, left_out;
    } cases[] = {
        {"five pasted megabytes", [](stage::Stage& s) { s.type_text(std::string(5 * kMiB, '7')); },
         kFull, 5 * kMiB - kFull},
        // 1398101 three-byte characters fit, one more would not.
        {"three-byte characters cut on a boundary",
         [&](stage::Stage& s) { s.type_text(repeat("€", 1500000)); }, kFull - 1,
         4500000 - (kFull - 1)},
        {"a keystroke into a full field",
         [](stage::Stage& s) {
             // Fills the field to the last byte. Dropping the reports here means that the one
             // checked later can only come from the keystroke that follows.
             s.type_text(std::string(kFull, '1'));
             (void)s.take_errors();
             s.type_text("2");
         },
         kFull, 1},
        {"the field's text pasted at its end",
         [](stage::Stage& s) {
             // End gives up the selection, so the paste adds to the text; with everything still
             // selected it would replace it and stay at 3 MiB. Three and three make 6 MiB, of
             // which 4 are kept and 2 left out.
             s.type_text(std::string(3 * kMiB, 'a'));
             s.press_key(EditKey::SelectAll);
             s.press_key(EditKey::Copy);
             s.press_key(EditKey::End);
             s.press_key(EditKey::Paste);
         },
         kFull, 2 * kMiB},
        // Invalid bytes from a script grow threefold when the field cleans
        // them into U+FFFD.
        {"a script's text that grows when edited",
         [](stage::Stage& s) {
             // The variable holds 1500000 bytes, well within what a script may make, but cleaning
             // turns them into 4500000. Of these 4194303 fit as whole characters, and the typed
             // "x" then fills the field exactly.
             s.run_script({push_text("col"), push_text(std::string(1500000, '\xFF')),
                           op(ActionCode::SetVariable)},
                          s.root());
             s.press_key(EditKey::End);
             s.type_text("x"); // the one byte still free
         },
         kFull, 4500000 - (kFull - 1)},
    };
    for (const auto& c : cases) {
        // The field stands at (100, 100), so a click at (110, 105) falls inside it and gives it
        // the focus that typing and keys need.
        auto s = start(breach_movie({field(1, "col", true)}, {place(1, 1, 100, 100, "input")}));
        s->pointer_move({110, 105});
        s->pointer_press();
        s->pointer_release();
        // Must be an ASSERT: the lines below dereference the focused field.
        ASSERT_NE(s->focused_field(), nullptr);
        c.edit(*s);
        const stage::Instance& input = *s->focused_field();
        // Sizes and flags only: a failure must not print megabytes of text.
        EXPECT_EQ(input.field.text().size(), c.kept) << c.label;
        // The stage's view of the field and the script variable bound to it must both hold the
        // shortened text, not the one that was asked for.
        EXPECT_TRUE(s->field_text(input) == input.field.text()) << c.label << ": what it shows";
        EXPECT_TRUE(text(*s, "col") == input.field.text()) << c.label << ": the variable";
        // The whole message is compared, with the field number, its clip and the exact count of
        // bytes left out, so a wrong count fails although the kept size is right.
        expect_reported_and_going_on(*s,
                                     "field 1 on _root: a field holds at most 4194304 bytes of "
                                     "text: " +
                                         std::to_string(c.left_out) + " bytes were left out",
                                     c.label);
    }
}

// One clip nests through its own placement tag, the other through a script run on its first frame.
// Both routes have to meet the same limit and give the same report.
TEST(PlayerLimits, ClipsNestAtMost64LevelsDeep) {
    swf::DefineSprite holds_itself = sprite(10, {{place(1, 10, 0, 0, "c")}});
    swf::DefineSprite attaches_itself =
        sprite(11, {{script("attachMovie(\"self\", \"c\", 1); stop();")}});
    // attachMovie finds a clip by its export name, so the second case needs "self" exported for
    // character 11. The first is placed by number and needs no export.
    const struct {
        const char* label;
        std::vector<swf::Tag> definitions;
        uint16_t character;
        std::vector<swf::ExportAssets::Asset> exports;
    } cases[] = {
        {"a clip that places itself", {holds_itself}, 10, {}},
        {"a clip that attaches itself", {attaches_itself}, 11, {{11, "self"}}},
    };
    for (const auto& c : cases) {
        MovieBuilder b = breach_movie(c.definitions, {place(1, c.character, 0, 0, "c")});
        b.exports = c.exports;
        auto s = start(b);
        // The clip placed on the main timeline is level 1, so the deepest one allowed is level 64
        // below the root. The clips that fitted stay on the stage after the breach.
        EXPECT_EQ(clip_levels(s->root_instance()), stage::kMaxNesting) << c.label;
        expect_reported_and_going_on(*s, "clips nest deeper than 64 levels", c.label);
    }
}

// Width matters here more than depth. A clip that holds itself twice doubles with each level: 17
// full levels and the root make 131072 objects, so the list is full long before 64 full levels
// could exist.
TEST(PlayerLimits, TheDisplayListHoldsAtMost100000Objects) {
    const struct {
        const char* label;
        swf::DefineSprite clip;
    } cases[] = {
        {"a clip that places itself twice", sprite(10, {{place(1, 10), place(2, 10)}})},
        {"a clip that places itself ten times",
         sprite(10, {{place(1, 10), place(2, 10), place(3, 10), place(4, 10), place(5, 10),
                      place(6, 10), place(7, 10), place(8, 10), place(9, 10), place(10, 10)}})},
    };
    for (const auto& c : cases) {
        auto s = start(breach_movie({c.clip}, {place(1, 10)}));
        EXPECT_EQ(count_instances(s->root_instance()), stage::kMaxInstances) << c.label;
        // The helper looks for one matching report among all of them, so reports of other limits
        // met while the tree grows do not matter.
        expect_reported_and_going_on(*s, "the display list is full (100000 objects)", c.label);
    }
}

} // namespace
