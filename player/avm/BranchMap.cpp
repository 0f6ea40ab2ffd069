#include "player/avm/BranchMap.h"

#include <algorithm>
#include <string>

namespace avm {

namespace {

std::size_t push_value_size(const swf::PushValue& v) {
    using T = swf::PushValue::Type;
    switch (v.type) {
    case T::String:
        return 1 + v.text.size() + 1;
    case T::Float:
        return 1 + 4;
    case T::Null:
    case T::Undefined:
        return 1;
    case T::Register:
    case T::Boolean:
    case T::Constant8:
        return 1 + 1;
    case T::Double:
        return 1 + 8;
    case T::Integer:
        return 1 + 4;
    case T::Constant16:
        return 1 + 2;
    }
    return 1;
}

struct PayloadSize {
    std::size_t operator()(const swf::action_payload::None&) const { return 0; }
    std::size_t operator()(const swf::action_payload::Frame&) const { return 2; }
    std::size_t operator()(const swf::action_payload::GetUrl& p) const {
        return p.url.size() + 1 + p.target.size() + 1;
    }
    std::size_t operator()(const swf::action_payload::Register&) const { return 1; }
    std::size_t operator()(const swf::action_payload::ConstantPool& p) const {
        std::size_t n = 2;
        for (const auto& c : p.constants)
            n += c.size() + 1;
        return n;
    }
    std::size_t operator()(const swf::action_payload::WaitForFrame&) const { return 3; }
    std::size_t operator()(const swf::action_payload::Text& p) const { return p.text.size() + 1; }
    std::size_t operator()(const swf::action_payload::SkipCount&) const { return 1; }
    std::size_t operator()(const swf::action_payload::Raw& p) const { return p.bytes.size(); }
    std::size_t operator()(const swf::action_payload::Push& p) const {
        std::size_t n = 0;
        for (const auto& v : p.values)
            n += push_value_size(v);
        return n;
    }
    std::size_t operator()(const swf::action_payload::Branch&) const { return 2; }
    std::size_t operator()(const swf::action_payload::Byte&) const { return 1; }
    std::size_t operator()(const swf::action_payload::GotoFrame2& p) const {
        return p.scene_bias ? 3 : 1;
    }
};

} // namespace

std::size_t stored_size(const swf::Action& action) {
    if (static_cast<uint8_t>(action.code) < 0x80)
        return 1;
    return 3 + std::visit(PayloadSize{}, action.payload);
}

BranchMap::BranchMap(const swf::ActionList& actions) {
    m_starts.reserve(actions.size() + 1);
    std::size_t at = 0;
    for (const swf::Action& a : actions) {
        m_starts.push_back(at);
        at += stored_size(a);
    }
    m_starts.push_back(at);
}

base::Result<std::size_t> BranchMap::index_at(int64_t byte_offset) const {
    if (byte_offset < 0 || static_cast<uint64_t>(byte_offset) > m_starts.back())
        return base::Error{
            "a branch leads outside the script (to byte " + std::to_string(byte_offset) + ")", 0};
    auto it =
        std::lower_bound(m_starts.begin(), m_starts.end(), static_cast<std::size_t>(byte_offset));
    if (it == m_starts.end() || *it != static_cast<std::size_t>(byte_offset))
        return base::Error{"a branch leads into the middle of an action (byte " +
                               std::to_string(byte_offset) + ")",
                           0};
    return static_cast<std::size_t>(it - m_starts.begin());
}

} // namespace avm
