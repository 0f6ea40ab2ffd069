#pragma once

// The string and bit actions' arithmetic: texts measured and cut by code
// points (all of the movie's text is UTF-8), character codes, and the
// 32-bit integer view of a number.

#include "swf/Action.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace avm {

std::size_t code_points(const std::string& s);
// StringExtract: `count` code points from the 1-based code point `index`;
// out of range reads empty.
std::string substring(const std::string& s, double index, double count);
std::string char_of(double code);     // UTF-8 of a code point; empty for none
double code_of(const std::string& s); // the first code point; 0 for empty text

// ToInt32 of the format's bit actions: truncated, modulo 2^32.
int32_t to_int32(double n);
// BitAnd, BitOr, BitXor, BitLShift, BitRShift, BitURShift.
double bitwise(swf::ActionCode code, int32_t a, int32_t b);

} // namespace avm
