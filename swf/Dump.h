#pragma once

// A readable listing of a movie, as `swf-dump` prints it: the header, then
// every tag with its fields one per line, frames numbered from 1, nested
// records indented, lengths in px, scale and skew as plain numbers.

#include "swf/Action.h"
#include "swf/Movie.h"

#include <cstddef>
#include <optional>
#include <string>

namespace swf {

// `file_length` is printed in the header; without it, the length the movie
// takes when written.
std::string dump_movie(const Movie& movie, std::optional<std::size_t> file_length = std::nullopt);

// One action as a line without indent or newline: `Push "cell2", 0`,
// `If +12`, `GotoFrame2 play`.
std::string format_action(const Action& action);

// `text` in double quotes, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text);

} // namespace swf
