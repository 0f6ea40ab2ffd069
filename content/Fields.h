#pragma once

// The movie's text fields: boxes, bound variables, fonts and flags.

#include "swf/Tags.h"

#include <vector>

namespace content {

std::vector<swf::DefineEditText> text_fields(); // 19, 35, 38, 41, 42, 46, 47, 49, 57, 62, 63

} // namespace content
