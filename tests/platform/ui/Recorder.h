#pragma once

// A window procedure for tests: writes "name: Message" lines to a shared log
// and can be told to run extra code for each message.

#include "platform/ui/Message.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::test {

using Log = std::vector<std::string>;

inline WindowProcedure recorder(Log& log, std::string name,
                                std::function<void(const Message&)> also = {}) {
    return
        [&log, name = std::move(name), also = std::move(also)](WindowId, const Message& message) {
            log.push_back(name + ": " + describe(message));
            if (also)
                also(message);
        };
}

// The log without the lines matching `word` (Paint lines, for instance).
inline Log without(const Log& log, const std::string& word) {
    Log kept;
    for (const auto& line : log) {
        if (line.find(word) == std::string::npos)
            kept.push_back(line);
    }
    return kept;
}

} // namespace ui::test
