/*
 * Appends actions to one growing list and fills in forward branch offsets once the skipped code is
 * there. A pending branch is kept as an index, which stays valid as the list grows, but it must be
 * landed before take() moves the list out.
 */
#include "script/Emitter.h"

#include "base/Result.h"
#include "swf/Write.h"

#include <cmath>
#include <limits>

namespace script {

void Emitter::emit(swf::ActionCode code) {
    m_actions.push_back(swf::Action::simple(code));
}

void Emitter::emit(swf::Action action) {
    m_actions.push_back(std::move(action));
}

// One Push record per value: the listings then show one value a line, in
// the order the values are computed.
void Emitter::push(swf::PushValue value) {
    m_actions.push_back(
        swf::Action{swf::ActionCode::Push, swf::action_payload::Push{{std::move(value)}}});
}

void Emitter::push_number(double value) {
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // NaN fails the trunc test and infinities fail the range test, so the cast sees only values
    // that fit: 3.0 becomes an Integer, 0.5 and 2147483648 a Double.
    if (std::trunc(value) == value && value >= kLowest && value <= kHighest)
        push(swf::PushValue::int32(static_cast<int32_t>(value)));
    else
        push(swf::PushValue::float64(value));
}

Emitter::PendingBranch Emitter::branch(swf::ActionCode code) {
    VERIFY(code == swf::ActionCode::Jump || code == swf::ActionCode::If);
    m_actions.push_back(swf::Action{code, swf::action_payload::Branch{0}});
    return PendingBranch{m_actions.size() - 1};
}

Emitter::Landing Emitter::land(PendingBranch branch) {
    VERIFY(branch.index < m_actions.size());
    std::size_t distance = 0;
    // Counting starts after the branch itself, so landing it at once gives 0.
    for (std::size_t i = branch.index + 1; i < m_actions.size(); ++i)
        distance += swf::encoded_size(m_actions[i]);
    if (distance > static_cast<std::size_t>(std::numeric_limits<int16_t>::max()))
        return Landing::TooFar;
    auto* payload = std::get_if<swf::action_payload::Branch>(&m_actions[branch.index].payload);
    VERIFY(payload != nullptr);
    payload->offset = static_cast<int16_t>(distance);
    return Landing::Landed;
}

} // namespace script
