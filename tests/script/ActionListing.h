#pragma once

// Test helpers that read compiled actions back the way the player will:
// from the written bytes. Branch targets are found by walking the encoded
// records and following each offset, never by trusting the compiler's sums.

#include "swf/Action.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace script_test {

// For each action of `actions`, the index of the action its Jump or If lands
// on (actions.size() for the end of the list); nullopt for other actions.
// Fails the current test when a branch lands between two records.
std::vector<std::optional<std::size_t>> branch_targets(const swf::ActionList& actions);

// One line per list: `Push "v"; GetVariable; If L1; ...; L1: Pop`, where a
// branch names the label of the action it lands on. Push values read
// `"text"`, `7` (Integer), `1.8 double`, `true`; GotoFrame shows its 0-based
// index, GotoFrame2 `play` or `stop`.
std::string listing(const swf::ActionList& actions);

// Compiles `source` (failing the test on an error) and lists it.
std::string compiled_listing(const std::string& source);

} // namespace script_test
