#pragma once

// One tag of every kind the library models, each with the optional parts
// that change its layout, for round-trip and listing tests.

#include "swf/Movie.h"

#include <string>
#include <vector>

namespace swf_test {

struct NamedTag {
    std::string name;
    swf::Tag tag;
};

std::vector<NamedTag> sample_tags();

// A movie header around `tags` (550 x 400 px, 20 fps).
swf::Movie movie_with(std::vector<swf::Tag> tags);

} // namespace swf_test
