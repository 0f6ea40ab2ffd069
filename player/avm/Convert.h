#pragma once

// Conversions between value kinds, as the movie format's version 6 has
// them, plus the text a field shows for a value.
//
// Text to number (parse_number), our rules:
//   - leading and trailing white space (space, tab, CR, LF, FF, VT) is ignored;
//   - an optional sign, '+' or '-';
//   - decimal digits with at most one '.', at least one digit in all
//     ("5", "5.", ".5", "007" = 7: leading zeros are decimal, not octal);
//   - an optional exponent: 'e' or 'E', an optional sign, at least one digit;
//   - or "0x"/"0X" and at least one hex digit (after the optional sign);
//   - anything else, the empty text included, is no number (NaN).
// NaN is false in every comparison, so such text fails every count test.

#include "player/avm/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace avm {

// The number a text reads as, or nullopt when it is no number.
std::optional<double> parse_number(std::string_view text);

// undefined -> 0 (the version 6 rule: an unset counter counts from 0),
// null -> 0, boolean -> 0/1, text by parse_number (NaN when it is none),
// clips and objects -> NaN.
double to_number(const Value& value);

// Numbers: nonzero and not NaN. Text: in version 6 a text is true when it
// reads as a nonzero number ("1", "0x1"), false otherwise ("abc", "0").
// Clips and objects are true; undefined and null false.
bool to_boolean(const Value& value);

// A number used as a whole index or bound (a property index, random's
// bound): truncated toward zero and held to int's range; NaN gives
// `if_nan`. Converting NaN or an out-of-range double straight to int is
// undefined, and scripts may hand over anything.
int to_int_clamped(double number, int if_nan);

// Text for a value in version 6: undefined is the empty text, null "null",
// booleans "true"/"false", numbers by number_to_text, clips their target
// path (filled in by the caller, who knows the display list: here "").
std::string to_string(const Value& value);

// Whole numbers below 1e15 in magnitude without a fraction ("3", "-12"),
// others to 15 significant digits ("0.333333333333333", "1e+20"); "NaN",
// "Infinity", "-Infinity"; minus zero as "0".
std::string number_to_text(double number);

// What a text field shows for its variable's value: unset (undefined) is
// empty, everything else its text.
std::string display_text(const Value& value);

} // namespace avm
