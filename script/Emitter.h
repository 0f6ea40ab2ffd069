#pragma once

// Collects the actions of one script and resolves forward branches. A branch
// is emitted with offset 0 and later landed on the current end of the list;
// its offset is then the byte length of the actions in between, as the
// format counts it (from the end of the branch action).

#include "swf/Action.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace script {

class Emitter {
  public:
    // An emitted Jump or If still waiting for its target.
    struct PendingBranch {
        std::size_t index = 0;
    };
    enum class Landing { Landed, TooFar };

    void emit(swf::ActionCode code);
    void emit(swf::Action action);

    void push(swf::PushValue value);
    void push_string(std::string text) { push(swf::PushValue::string(std::move(text))); }
    void push_integer(int32_t value) { push(swf::PushValue::int32(value)); }
    void push_boolean(bool value) { push(swf::PushValue::boolean(value)); }
    // Integer when `value` is whole and fits 32 bits, else Double.
    void push_number(double value);

    PendingBranch branch(swf::ActionCode code);
    // Points the branch at the next action to be emitted. TooFar when the
    // distance does not fit the branch's signed 16-bit offset.
    [[nodiscard]] Landing land(PendingBranch branch);

    swf::ActionList take() { return std::move(m_actions); }

  private:
    swf::ActionList m_actions;
};

} // namespace script
