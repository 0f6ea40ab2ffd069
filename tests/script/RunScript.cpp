/*
 * Seeds the fake host's root clip with the given numbers, runs the actions on it under one budget,
 * then reads the root's variables back as doubles.
 */
#include "RunScript.h"

#include "FakeHost.h"

#include "player/avm/Convert.h"
#include "player/avm/Interpreter.h"

#include <gtest/gtest.h>

namespace script_test {

Variables run(const swf::ActionList& actions, Variables variables) {
    avm_test::FakeHost host;
    // A reference, so the seeding and the final read both work on the host's own clip.
    auto& root = host.clips[host.root().id].variables;
    for (const auto& [name, value] : variables)
        root[name] = avm::Value(value);
    avm::Interpreter interpreter;
    avm::ActionBudget budget{avm::kActionsPerTick};
    const base::Status status = interpreter.run(actions, host.root(), host, budget);
    EXPECT_FALSE(status.is_error()) << status.error().describe();
    Variables out;
    for (const auto& [name, value] : root)
        out[name] = avm::to_number(value);
    return out;
}

} // namespace script_test
