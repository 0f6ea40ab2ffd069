#pragma once

// A very small stack machine for tests: numbers and booleans (as 0 and 1),
// variables in a map, the arithmetic, comparison, Not, PushDuplicate, Pop,
// If and Jump actions. Branches are followed through the written bytes (see
// ActionListing.h), so a wrong offset shows as a wrong result. Anything it
// does not know fails the test.

#include "swf/Action.h"

#include <map>
#include <string>

namespace script_test {

using Variables = std::map<std::string, double>;

// Runs `actions` on `variables` and returns them as the script left them.
Variables run(const swf::ActionList& actions, Variables variables);

} // namespace script_test
