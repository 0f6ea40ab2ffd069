// Hostile movies: a few hundred bytes of script that once made one tick last
// minutes, took gigabytes or crashed the player. Each class gets a movie of
// its own, and each must end in a clear report with the player's own
// accounting (the action budget spent, the scripts' memory budget) inside
// its bounds.

#include "StagePlay.h"

#include "swf/Write.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;
using swf::ActionCode;
using swf::PushValue;
namespace payload = swf::action_payload;

swf::Action push(std::vector<PushValue> values) {
    return {ActionCode::Push, payload::Push{std::move(values)}};
}
swf::Action op(ActionCode code) {
    return swf::Action::simple(code);
}
swf::ActionList joined(std::vector<swf::ActionList> parts) {
    swf::ActionList out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// `body`, then a Jump back to its start: only a limit ends it.
swf::ActionList forever(swf::ActionList body) {
    const auto bytes = static_cast<int16_t>(swf::write_actions(body).size() - 1 + 5);
    body.push_back({ActionCode::Jump, payload::Branch{static_cast<int16_t>(-bytes)}});
    return body;
}
// `name` = `seed` doubled `times` times over.
swf::ActionList doubled(const std::string& name, const std::string& seed, int times) {
    swf::ActionList list = {push({PushValue::string(name), PushValue::string(seed)}),
                            op(ActionCode::SetVariable)};
    for (int i = 0; i < times; ++i)
        list = joined(
            {list,
             {push({PushValue::string(name), PushValue::string(name)}), op(ActionCode::GetVariable),
              push({PushValue::string(name)}), op(ActionCode::GetVariable), op(ActionCode::Add2),
              op(ActionCode::SetVariable)}});
    return list;
}
// n = n + 1, the loops' count of rounds.
const swf::ActionList kCount = actions("n = n + 1;");

// Frame 1 runs `script`, frame 2 nothing: the timeline wraps, so the script
// runs again every other tick.
MovieBuilder looping(swf::ActionList script, std::vector<swf::Tag> definitions = {}) {
    MovieBuilder b;
    b.definitions = std::move(definitions);
    b.frames = {{swf::DoAction{std::move(script)}}, {}};
    return b;
}

bool any_says(const std::vector<std::string>& reports, std::string_view what) {
    for (const auto& r : reports)
        if (r.find(what) != std::string::npos)
            return true;
    return false;
}

constexpr std::string_view kBudgetReport = "ran past its action budget";
constexpr std::string_view kMemoryReport = "the scripts' memory budget (128 MiB) is used up";

// Ticks until a report says `what` (at most `ticks`), the scripts' memory
// never past its budget and no other report than the action budget's on
// the way; true when one did.
bool tick_until_report(stage::Stage& s, std::string_view what, int ticks) {
    for (int t = 0; t < ticks; ++t) {
        s.frame_tick();
        EXPECT_LE(s.script_memory().used(), s.script_memory().limit());
        const std::vector<std::string> reports = errors(s);
        if (any_says(reports, what))
            return true;
        for (const auto& r : reports)
            if (r.find(kBudgetReport) == std::string::npos)
                ADD_FAILURE() << "tick " << t << ", an unexpected report: " << r.substr(0, 300);
    }
    return false;
}

TEST(HostileMovies, AChainOfObjectsStopsAtTheMemoryBudgetAndIsFreedWithoutRecursion) {
    // o = {next: o} for ever, across ticks, until the budget refuses.
    auto s = start(looping(
        forever({push({PushValue::string("o"), PushValue::string("next"), PushValue::string("o")}),
                 op(ActionCode::GetVariable), push({PushValue::int32(1)}),
                 op(ActionCode::InitObject), op(ActionCode::SetVariable)})));
    // Whether a new object or a member of one is refused first depends on
    // the size of a pointer (32-bit Windows holds more objects in the budget).
    ASSERT_TRUE(tick_until_report(*s, std::string(kMemoryReport) + ": a ", 200));
    const avm::ScriptMemory& memory = s->script_memory();
    EXPECT_GT(memory.objects(), 300000u) << "the chain is hundreds of thousands of objects long";
    EXPECT_GT(memory.used(), memory.limit() - avm::kKeptBytes - 1024);
    // Dropping the head frees the whole chain; recursion that deep would
    // overflow the stack.
    s->run_script(actions("stop(); o = 0;"), s->root());
    EXPECT_EQ(memory.objects(), 0u);
    EXPECT_LT(memory.used(), 64 * 1024u);
}

TEST(HostileMovies, A4MiBTextStoredUnderNewNamesStopsAtTheMemoryBudget) {
    auto s = start(
        looping(joined({doubled("s", "0123456789abcdef", 18), actions("if (!n) n = 0;"),
                        forever(joined({{push({PushValue::string("v"), PushValue::string("n")}),
                                         op(ActionCode::GetVariable), op(ActionCode::Add2),
                                         push({PushValue::string("s")}),
                                         op(ActionCode::GetVariable), op(ActionCode::SetVariable)},
                                        kCount}))})));
    ASSERT_EQ(text(*s, "s").size(), avm::kMaxTextBytes);
    ASSERT_TRUE(
        tick_until_report(*s, std::string(kMemoryReport) + ": a new variable was refused", 200));
    // 128 MiB holds 31 texts of 4 MiB beside everything else, not one more.
    EXPECT_GE(s->script_memory().used(), 31 * avm::kMaxTextBytes);
    EXPECT_LE(s->script_memory().used(), s->script_memory().limit());
    EXPECT_TRUE(text(*s, "v31").empty());
}

TEST(HostileMovies, WorkGrowingWithItsOperandsCountsAgainstTheActionBudget) {
    // Frames 2 .. 30001 are empty and each labelled; the script loops in
    // frame 1. Each case counts its rounds in `n`: without the work charged
    // each would run hundreds of thousands of rounds a tick (hours of work).
    auto with_frames = [](swf::ActionList script) {
        MovieBuilder b;
        b.frames.push_back({swf::DoAction{std::move(script)}});
        for (int f = 2; f <= 30001; ++f)
            b.frames.push_back({swf::FrameLabel{"f" + std::to_string(f)}});
        return b;
    };
    const struct {
        const char* label;
        MovieBuilder movie;
        double most_rounds; // the budget allows no more in one tick
        double fewest_rounds;
    } cases[] = {
        // Each round copies 4 MiB onto the stack and counts its characters.
        {"the length of a 4 MiB text",
         looping(joined({doubled("s", "0123456789abcdef", 18), actions("n = 0; stop();"),
                         forever(joined({actions("l = s.length;"), kCount}))})),
         8, 1},
        // 1048576 bytes of "this." followed step by step.
        {"a property read through a megabyte path",
         looping(joined({doubled("p", "this.", 18), actions("n = 0; stop();"),
                         forever(joined({{push({PushValue::string("p")}),
                                          op(ActionCode::GetVariable), push({PushValue::int32(0)}),
                                          op(ActionCode::GetProperty), op(ActionCode::Pop)},
                                         kCount}))})),
         5, 1},
        // Each jump walks all 30001 frames.
        {"jumps between the ends of 30001 empty frames",
         with_frames(
             joined({actions("n = 0;"),
                     forever(joined({actions("gotoAndStop(30001); gotoAndStop(1);"), kCount}))})),
         40, 20},
        // The label is looked up, not searched for among 30000 others: it
        // costs as one action.
        {"a jump to a missing label among 30000",
         with_frames(joined(
             {actions("n = 0;"),
              forever(joined({{{ActionCode::GoToLabel, payload::Text{"nowhere"}}}, kCount}))})),
         1e6 / 20, 1e6 / 100},
    };
    for (const auto& c : cases) {
        auto s = start(c.movie);
        const std::vector<std::string> reports = errors(*s);
        EXPECT_TRUE(any_says(reports, kBudgetReport)) << c.label;
        const double rounds = number(*s, "n");
        EXPECT_LE(rounds, c.most_rounds) << c.label;
        EXPECT_GE(rounds, c.fewest_rounds) << c.label;
        EXPECT_LE(s->work_done(), avm::kActionsPerTick) << c.label;
    }
}

TEST(HostileMovies, ClipsAttachedAtNewDepthsFillTheListAndCountAgainstTheMemory) {
    // attachMovie at depth n with name "c" + n, and a read of "c1" each
    // round: a read that scanned all children made this quadratic.
    const swf::DefineSprite clip = sprite(10, {{}});
    MovieBuilder b = looping(
        joined({actions("if (!n) n = 0;"),
                forever(joined(
                    {kCount, actions("attachMovie(\"piece\", \"c\" + n, n); x = c1._x;")}))}),
        {clip});
    b.exports = {{10, "piece"}};
    auto s = start(b);
    ASSERT_TRUE(tick_until_report(*s, "the display list is full (100000 objects)", 200));
    EXPECT_EQ(id_of(*s, "_root.c99999") != 0, true);
    const avm::ScriptMemory& memory = s->script_memory();
    EXPECT_GE(memory.used(), (stage::kMaxInstances - 1) * stage::kInstanceBytes);
    EXPECT_LE(memory.used(), memory.limit());
    // Removing them gives their memory back.
    s->run_script(actions("stop(); gotoAndStop(2);"), s->root());
    for (int d = 1; d < 100000; ++d)
        s->run_script(
            {push({PushValue::string("c" + std::to_string(d))}), op(ActionCode::RemoveSprite)},
            s->root());
    EXPECT_LT(memory.used(), 2 * stage::kInstanceBytes + 64 * 1024);
}

TEST(HostileMovies, TracingA4MiBTextKeepsAtMostAMegabyteOfReports) {
    auto s = start(
        looping(joined({doubled("s", "0123456789abcdef", 18), forever(actions("trace(s);"))})));
    for (int t = 0; t < 6; ++t) {
        s->frame_tick();
        // Reports the player has not taken yet, still counted.
        EXPECT_LE(s->script_memory().used(),
                  avm::kMaxTextBytes + 512 * 1024 + stage::kMaxPendingReportBytes);
    }
    const std::vector<stage::ScriptError> reports = s->take_errors();
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().reason.find("more reports were dropped"), std::string::npos);
    EXPECT_LE(s->script_memory().used(), avm::kMaxTextBytes + 512 * 1024);
}

} // namespace
