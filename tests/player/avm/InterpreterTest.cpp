/*
 * Runs hand-assembled action lists through the interpreter against the fake host, then checks the
 * variables, properties and recorded calls they leave behind. Small helpers build the actions, and
 * aim() fills in branch offsets once a list is complete. The last two tests cover the splitting
 * and resolving of target paths without running a script. Scripts are stack programs, so the order
 * of the pushed values is part of what is tested.
 */
#include "FakeHost.h"

#include "player/avm/Interpreter.h"
#include "player/avm/TargetPath.h"

#include <gtest/gtest.h>

namespace {

using avm::Value;
using swf::Action;
using swf::ActionCode;
using swf::PushValue;
namespace payload = swf::action_payload;

Action push(std::vector<PushValue> values) {
    return {ActionCode::Push, payload::Push{std::move(values)}};
}
Action op(ActionCode code) {
    return Action::simple(code);
}
Action branch(ActionCode code, int16_t offset) {
    return {code, payload::Branch{offset}};
}
PushValue str(const char* s) {
    return PushValue::string(s);
}
PushValue num(int n) {
    return PushValue::int32(n);
}

// Points the branch at `branch` to the start of action `target`, by the
// stored sizes of the actions between.
void aim(swf::ActionList& actions, std::size_t branch, std::size_t target) {
    // An offset counts from the end of the branch action, not from its start. Going back over a
    // one-byte PushDuplicate and the five-byte Jump itself gives -6. The offset field has a fixed
    // width, so filling it in does not move the actions that were just measured.
    avm::BranchMap map(actions);
    const int64_t start = target == 0 ? 0 : map.end_of(target - 1);
    actions[branch].payload = payload::Branch{static_cast<int16_t>(start - map.end_of(branch))};
}

// Each test gets its own host and interpreter, but several run() calls within one test share them,
// so variables and recorded calls carry over from one run to the next.
class PlayerInterpreterTest : public ::testing::Test {
  protected:
    base::Status run(const swf::ActionList& actions, uint32_t clip = 1,
                     uint64_t budget = avm::kActionsPerTick) {
        // Every run starts with a full budget of its own, so an earlier script in the same test
        // cannot starve a later one.
        avm::ActionBudget b{budget};
        return interpreter.run(actions, avm::ClipRef{clip}, host, b);
    }
    // The lookup inserts what it does not find, so a variable that was never set reads as
    // undefined and is present in the map afterwards.
    Value var(const char* name, uint32_t clip = 1) { return host.clips[clip].variables[name]; }

    avm_test::FakeHost host;
    avm::Interpreter interpreter;
};

// The script runs on the innermost clip, so each path has to travel: up to the root, up one level,
// or down again by name. The plain name stays on the running clip.
TEST_F(PlayerInterpreterTest, SetVariableThroughTargetPathsReachesTheNamedClip) {
    uint32_t a = host.add_clip(1, "cell2");
    uint32_t b = host.add_clip(a, "cell");
    swf::ActionList actions = {
        push({str("_root.p"), num(1)}),
        op(ActionCode::SetVariable), // dotted from anywhere
        push({str("/:q"), num(2)}),
        op(ActionCode::SetVariable), // slash form
        push({str("_parent.r"), num(3)}),
        op(ActionCode::SetVariable), // relative
        push({str("_root.cell2.cell.s"), num(4)}),
        op(ActionCode::SetVariable),
        push({str("local"), num(5)}),
        op(ActionCode::SetVariable),
    };
    ASSERT_FALSE(run(actions, b).is_error());
    EXPECT_EQ(var("p"), Value(1));
    EXPECT_EQ(var("q"), Value(2));
    EXPECT_EQ(var("r", a), Value(3));
    EXPECT_EQ(var("s", b), Value(4));
    EXPECT_EQ(var("local", b), Value(5));
}

TEST_F(PlayerInterpreterTest, TallyComparesTextCountWithNumberLoosely) {
    // num = p + p1; if (num == col) result = "end";
    host.clips[1].variables = {{"p", Value(3)}, {"p1", Value(7)}, {"col", Value("10")}};
    // The name "num" is pushed first and stays at the bottom of the stack while the sum is worked
    // out above it, ready for SetVariable to take as name and value.
    swf::ActionList actions = {
        push({str("num"), str("p")}),
        op(ActionCode::GetVariable),
        push({str("p1")}),
        op(ActionCode::GetVariable),
        op(ActionCode::Add2),
        op(ActionCode::SetVariable),
        push({str("num")}),
        op(ActionCode::GetVariable),
        push({str("col")}),
        op(ActionCode::GetVariable),
        op(ActionCode::Equals2),
        op(ActionCode::Not),
        branch(ActionCode::If, 0),
        push({str("result"), str("end")}),
        op(ActionCode::SetVariable),
        push({str("after"), num(1)}),
        op(ActionCode::SetVariable),
    };
    // Action 12 is the If and 15 the push of "after". Not turns the comparison round, so the
    // branch is taken when the values differ and the assignment is skipped.
    aim(actions, 12, 15); // past the assignment of result
    ASSERT_FALSE(run(actions).is_error());
    EXPECT_EQ(var("num"), Value(10));
    EXPECT_EQ(var("result"), Value("end"));
    EXPECT_EQ(var("after"), Value(1));

    host.clips[1].variables["col"] = Value("wrong number");
    // The host still holds "end" from the first run. Without the erase the second run could not
    // show that the assignment was skipped.
    host.clips[1].variables.erase("result");
    ASSERT_FALSE(run(actions).is_error());
    EXPECT_TRUE(var("result").is_undefined());
}

TEST_F(PlayerInterpreterTest, BackwardJumpLoopsAndRunawayLoopEndsOnTheBudget) {
    // i = 0; loop: i = i + 1; if (i < 5) goto loop
    swf::ActionList counting = {
        push({str("i"), num(0)}),
        op(ActionCode::SetVariable),
        push({str("i"), str("i")}),
        op(ActionCode::GetVariable),
        push({num(1)}),
        op(ActionCode::Add2),
        op(ActionCode::SetVariable),
        push({str("i")}),
        op(ActionCode::GetVariable),
        push({num(5)}),
        op(ActionCode::Less2),
        branch(ActionCode::If, 0),
    };
    aim(counting, 11, 2); // back to the increment
    ASSERT_FALSE(run(counting).is_error());
    EXPECT_EQ(var("i"), Value(5));

    // A Jump takes five bytes, so -5 leads back to its own start and the script makes no progress.
    // The small budget ends it quickly.
    swf::ActionList forever = {branch(ActionCode::Jump, -5)};
    base::Status status = run(forever, 1, 10000);
    ASSERT_TRUE(status.is_error());
    EXPECT_NE(status.error().reason.find("action budget"), std::string::npos);
}

TEST_F(PlayerInterpreterTest, MalformedScriptsStopWithAReason) {
    // Each row breaks one rule and names a fragment of the expected reason, so an error raised for
    // another cause does not pass. The first jump lands one byte into the following push, the
    // constant is asked for with no pool declared, and the call claims 1000 arguments with none
    // left on the stack.
    const struct {
        const char* what;
        swf::ActionList actions;
        const char* reason;
    } cases[] = {
        {"branch into an action",
         {branch(ActionCode::Jump, 1), push({num(1)})},
         "middle of an action"},
        {"branch outside", {branch(ActionCode::Jump, 100)}, "outside the script"},
        {"constant not in pool", {push({PushValue::constant(3)})}, "not in the pool"},
        {"register out of range", {push({PushValue::reg(9)})}, "register"},
        {"argument count past the stack",
         {push({num(1000), str("f")}), op(ActionCode::CallFunction)},
         "exceeds"},
        {"unsupported action", {op(ActionCode::Throw)}, "not supported"},
        {"unknown function",
         {push({num(0), str("nope")}), op(ActionCode::CallFunction)},
         "no function"},
        {"unknown clip method",
         {push({num(0), str("_root")}), op(ActionCode::GetVariable), push({str("unknownMethod")}),
          op(ActionCode::CallMethod)},
         "no such method"},
    };
    for (const auto& c : cases) {
        base::Status status = run(c.actions);
        ASSERT_TRUE(status.is_error()) << c.what;
        EXPECT_NE(status.error().reason.find(c.reason), std::string::npos)
            << c.what << ": " << status.error().reason;
    }
}

TEST_F(PlayerInterpreterTest, ClipMethodsAreMatchedByTheirExactNamesAndHowTheyAreCalled) {
    // A function call expects its arguments, their count and then the name on top. A method call
    // has the object above the count and the name above that. Each call leaves a result, even for
    // methods that return nothing, which is why a Pop follows.
    swf::ActionList actions = {
        // stop() acts on the script's own clip; _root.gotoAndPlay(3) on _root.
        push({num(0), str("stop")}),  op(ActionCode::CallFunction),
        op(ActionCode::Pop),          push({num(3), num(1), str("_root")}),
        op(ActionCode::GetVariable),  push({str("gotoAndPlay")}),
        op(ActionCode::CallMethod),   op(ActionCode::Pop),
        push({num(0), str("_root")}), op(ActionCode::GetVariable),
        push({str("getBytesTotal")}), op(ActionCode::CallMethod),
        op(ActionCode::Pop),
    };
    ASSERT_FALSE(run(actions).is_error());
    const std::vector<std::string> expected = {"/ stop()", "/ gotoAndPlay(3)", "/ getBytesTotal()"};
    EXPECT_EQ(host.calls, expected);

    // getBytesTotal is a method only, and method names keep their case.
    const struct {
        const char* what;
        swf::ActionList actions;
    } refused[] = {
        {"getBytesTotal as a function",
         {push({num(0), str("getBytesTotal")}), op(ActionCode::CallFunction)}},
        {"Stop in another case",
         {push({num(0), str("_root")}), op(ActionCode::GetVariable), push({str("Stop")}),
          op(ActionCode::CallMethod)}},
    };
    for (const auto& c : refused) {
        // Clearing the log first lets the check below show that a refused call is stopped before
        // it reaches the host.
        host.calls.clear();
        EXPECT_TRUE(run(c.actions).is_error()) << c.what;
        EXPECT_TRUE(host.calls.empty()) << c.what;
    }
}

TEST_F(PlayerInterpreterTest, StackOverflowIsAnErrorNotACrash) {
    // Each pass copies the top value and jumps back, so the stack grows by one entry until its
    // limit.
    swf::ActionList actions = {push({num(1)}), op(ActionCode::PushDuplicate),
                               branch(ActionCode::Jump, 0)};
    aim(actions, 2, 1);
    base::Status status = run(actions);
    ASSERT_TRUE(status.is_error());
    // The loop is endless and would also use up the action budget, so the wording is checked to
    // prove that the stack limit stopped it first.
    EXPECT_NE(status.error().reason.find("stack overflowed"), std::string::npos);
}

TEST_F(PlayerInterpreterTest, TimelineActionsAndDragReachTheHostInOrder) {
    host.add_clip(1, "cursor");
    // The actions mix both frame numberings: GotoFrame carries 78 in its payload and reaches the
    // host as 79, while GotoFrame2 takes 4 from the stack and passes it on unchanged, its true
    // flag choosing play over stop.
    swf::ActionList actions = {
        // startDrag("cursor", true, 0, 50, 550, 380): x1 y1 x2 y2 constrain lock target
        push({num(0), num(50), num(550), num(380), PushValue::boolean(true),
              PushValue::boolean(true), str("cursor")}),
        op(ActionCode::StartDrag),
        {ActionCode::GotoFrame, payload::Frame{78}}, // 0-based: frame 79
        push({num(4)}),
        {ActionCode::GotoFrame2, payload::GotoFrame2{true, {}}},
        op(ActionCode::Stop),
        push({str("_root.cursor")}),
        op(ActionCode::RemoveSprite),
        push({num(0), str("Mouse")}),
        op(ActionCode::GetVariable),
        push({str("hide")}),
        op(ActionCode::CallMethod),
        op(ActionCode::Pop),
    };
    ASSERT_FALSE(run(actions).is_error());
    // The host receives the lock flag first and then the four bounds, although the script pushes
    // the bounds first. The constrain flag is not passed on as an argument; it tells the
    // interpreter that bounds are present.
    const std::vector<std::string> expected = {"/cursor startDrag(true,0,50,550,380)",
                                               "/ gotoAndStop(79)", "/ gotoAndPlay(4)", "/ stop()",
                                               "/cursor removeMovieClip()"};
    EXPECT_EQ(host.calls, expected);
    // Mouse.hide() goes through set_pointer_hidden and not through a clip method, so it is checked
    // here and has no line in the list above.
    EXPECT_TRUE(host.pointer_hidden);
}

TEST_F(PlayerInterpreterTest, PropertiesByIndexOnOwnClipAndOnPaths) {
    uint32_t cell2 = host.add_clip(1, "cell2");
    // The first target and index wait on the stack for SetProperty while the second pair is used
    // up by GetProperty. With the starting scale of 100, the value stored is 100 - 3 = 97.
    swf::ActionList actions = {
        // _xscale = _xscale - 3 on the script's own clip (target "")
        push({str(""), num(2), str(""), num(2)}),
        op(ActionCode::GetProperty),
        push({num(3)}),
        op(ActionCode::Subtract),
        op(ActionCode::SetProperty),
        // _root.cell2._x = random(480), through a path target
        push({str("_root.cell2"), num(0), num(480)}),
        op(ActionCode::RandomNumber),
        op(ActionCode::SetProperty),
    };
    ASSERT_FALSE(run(actions, cell2).is_error());
    EXPECT_EQ(host.clips[cell2].xscale, 97);
    EXPECT_EQ(host.clips[cell2].x, 479); // the fake's random gives bound - 1
}

// SetTarget moves both timeline actions and plain variable names to the chosen clip, and an empty
// name returns to the script's own clip. An unknown target is no error: the run succeeds and the
// Stop after it is dropped.
TEST_F(PlayerInterpreterTest, SetTargetRedirectsTimelineActionsUntilReset) {
    host.add_clip(1, "cell2");
    swf::ActionList actions = {
        {ActionCode::SetTarget, payload::Text{"cell2"}},
        op(ActionCode::Stop),
        push({str("v"), num(1)}),
        op(ActionCode::SetVariable),
        {ActionCode::SetTarget, payload::Text{""}},
        op(ActionCode::Play),
        {ActionCode::SetTarget, payload::Text{"nowhere"}},
        op(ActionCode::Stop),
    };
    ASSERT_FALSE(run(actions).is_error());
    const std::vector<std::string> expected = {"/cell2 stop()", "/ play()"};
    EXPECT_EQ(host.calls, expected); // a target that is not there takes nothing
    // Clip 2 is cell2, the first clip added after the root.
    EXPECT_EQ(var("v", 2), Value(1));
}

TEST(PlayerTargetPath, SplitsVariablePathsInBothForms) {
    // Dotted paths split at the last dot, so "_root.cell2._x" gives "_root.cell2" and "_x". Slash
    // paths split at the colon and keep their slashes, which leaves "/" as a target that still
    // means the root.
    const struct {
        const char* path;
        const char* target;
        const char* name;
        bool has_target;
    } cases[] = {{"p", "", "p", false},
                 {"_root.p", "_root", "p", true},
                 {"_root.cell2._x", "_root.cell2", "_x", true},
                 {"/:p", "/", "p", true},
                 {"/cell2:_x", "/cell2", "_x", true},
                 {"../:p", "../", "p", true}};
    for (const auto& c : cases) {
        avm::VariablePath vp = avm::split_variable_path(c.path);
        EXPECT_EQ(vp.target, c.target) << c.path;
        EXPECT_EQ(vp.name, c.name) << c.path;
        EXPECT_EQ(vp.has_target, c.has_target) << c.path;
    }
}

TEST(PlayerTargetPath, ResolvesDottedAndSlashPathsAndMissesCleanly) {
    avm_test::FakeHost host;
    uint32_t cell2 = host.add_clip(1, "cell2");
    uint32_t cell = host.add_clip(cell2, "cell");
    auto at = [&](uint32_t base, const char* path) {
        auto r = avm::resolve_target(host, avm::ClipRef{base}, path);
        // No clip has id 0, so it can stand for an unresolved path in the comparisons below.
        return r ? r->id : 0u;
    };
    // An empty path stays on the clip it starts from, which is how SetProperty with an empty
    // target reaches the script's own clip.
    EXPECT_EQ(at(cell, ""), cell);
    EXPECT_EQ(at(cell, "_root"), 1u);
    EXPECT_EQ(at(1, "_root.cell2.cell"), cell);
    EXPECT_EQ(at(1, "cell2.cell"), cell);
    EXPECT_EQ(at(cell, "_parent"), cell2);
    EXPECT_EQ(at(cell, "/"), 1u);
    EXPECT_EQ(at(cell, "/cell2/cell"), cell);
    // One step up reaches cell2 and the name leads down again, so the path ends on the clip it
    // began from.
    EXPECT_EQ(at(cell, "../cell"), cell);
    EXPECT_EQ(at(1, "_root.nothing"), 0u);
    EXPECT_EQ(at(1, "_parent"), 0u); // the main timeline has no parent
    // A path that fails at its last step resolves to nothing, not to the deepest clip found on the
    // way.
    EXPECT_EQ(at(1, "cell2.cell.deeper"), 0u);
}

} // namespace
