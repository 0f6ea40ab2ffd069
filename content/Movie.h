#pragma once

// The whole movie: header, definitions and the 80 frames of the main
// timeline.

#include "base/Result.h"
#include "swf/Movie.h"

#include <string>

namespace content {

struct MovieSettings {
    // MD5-crypt digest for a remote-debugger record on frame 1. Empty (the
    // default) writes no such record: a built-in password digest would be a
    // credential shipped with every copy.
    std::string debugger_password_digest;
};

base::Result<swf::Movie> build_movie(const MovieSettings& settings = {});

} // namespace content
