#pragma once

// The script's binary operators on values (version 5 and 6 forms).

#include "player/avm/Value.h"

namespace avm {

// Add2: text if either side is text (concatenation), numbers otherwise.
Value add(const Value& a, const Value& b);
// Less2: texts on both sides compare as texts (byte order, which is code
// point order for UTF-8); otherwise as numbers, and NaN makes it false.
bool less(const Value& a, const Value& b);
// Equals2, the loose equality: same kinds compare their content (objects
// and clips by identity); undefined equals null; a number against a text
// or a boolean compares numbers, so "5" == 5 and " 5" == 5 by the rules of
// parse_number; NaN equals nothing.
bool loose_equals(const Value& a, const Value& b);
// StrictEquals: same kind and equal content, no conversion.
bool strict_equals(const Value& a, const Value& b);

} // namespace avm
