/*
 * Turns a list of actions into one line of text with labelled branches, so that tests can compare
 * compiled code as a string. Source is compiled first, then the resulting list is written to bytes
 * and walked record by record, and byte positions are mapped back to action indices to name each
 * branch's target. That mapping needs exactly one record for each action. Problems are reported as
 * test failures, but a value is still returned, so the caller runs on with what could be worked
 * out.
 */
#include "ActionListing.h"

#include "script/Compile.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace script_test {

namespace {

// Byte offset of each record in the written list; the last entry is the
// offset of the end flag.
std::vector<std::size_t> record_starts(const std::vector<uint8_t>& bytes) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != 0) {
        starts.push_back(at);
        if (bytes[at] >= 0x80) {
            if (at + 3 > bytes.size()) {
                ADD_FAILURE() << "record header past the end at byte " << at;
                break;
            }
            // The length is two bytes, low byte first, and leaves out the three header bytes: 0x02
            // 0x01 means 258, so the next record starts 261 bytes on.
            at += 3 + (bytes[at + 1] | (bytes[at + 2] << 8));
        } else {
            at += 1;
        }
    }
    starts.push_back(at);
    return starts;
}

std::string push_value(const swf::PushValue& v) {
    using Type = swf::PushValue::Type;
    std::ostringstream out;
    switch (v.type) {
    case Type::String:
        out << '"' << v.text << '"';
        break;
    case Type::Integer:
        out << v.integer;
        break;
    case Type::Double:
        out << v.number << " double";
        break;
    case Type::Boolean:
        out << (v.integer ? "true" : "false");
        break;
    default:
        out << "type " << static_cast<int>(v.type);
        break;
    }
    return out.str();
}

} // namespace

std::vector<std::optional<std::size_t>> branch_targets(const swf::ActionList& actions) {
    const std::vector<std::size_t> starts = record_starts(swf::write_actions(actions));
    std::vector<std::optional<std::size_t>> targets(actions.size());
    if (starts.size() != actions.size() + 1) {
        ADD_FAILURE() << "written list has " << starts.size() - 1 << " records, not "
                      << actions.size();
        return targets;
    }
    std::map<std::size_t, std::size_t> index_at;
    for (std::size_t i = 0; i < starts.size(); ++i)
        index_at[starts[i]] = i;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto* branch = std::get_if<swf::action_payload::Branch>(&actions[i].payload);
        if (!branch)
            continue;
        // An offset counts from the end of the branch's own record, which is where the next one
        // starts. A branch starting at byte 10 and 5 bytes long with offset 6 lands on 15 + 6 =
        // 21. The sum is signed so that backward branches work.
        const auto target = static_cast<std::ptrdiff_t>(starts[i + 1]) + branch->offset;
        auto found = index_at.find(static_cast<std::size_t>(target));
        if (target < 0 || found == index_at.end()) {
            ADD_FAILURE() << "branch " << i << " lands at byte " << target << ", not on a record";
            continue;
        }
        targets[i] = found->second;
    }
    return targets;
}

std::string listing(const swf::ActionList& actions) {
    const auto targets = branch_targets(actions);
    std::map<std::size_t, int> labels;
    for (const auto& t : targets)
        if (t)
            labels[*t] = 0;
    // The map is ordered by target, so labels are numbered by position in the list, not by which
    // branch comes first, and branches to one target share a label.
    int next = 1;
    for (auto& [index, label] : labels)
        label = next++;

    std::ostringstream out;
    // Runs one step past the last action, because a branch may land on the end. That label brings
    // its own separator, giving "; L1:".
    for (std::size_t i = 0; i <= actions.size(); ++i) {
        if (i > 0 && i < actions.size())
            out << "; ";
        if (auto label = labels.find(i); label != labels.end())
            out << (i == actions.size() ? "; L" : "L") << label->second << ":"
                << (i == actions.size() ? "" : " ");
        if (i == actions.size())
            break;
        const swf::Action& a = actions[i];
        const char* name = swf::action_name(a.code);
        out << (name ? name : "?");
        if (auto* push = std::get_if<swf::action_payload::Push>(&a.payload)) {
            for (const swf::PushValue& v : push->values)
                out << ' ' << push_value(v);
        } else if (targets[i]) {
            out << " L" << labels[*targets[i]];
        } else if (auto* frame = std::get_if<swf::action_payload::Frame>(&a.payload)) {
            out << ' ' << frame->frame;
        } else if (auto* goto2 = std::get_if<swf::action_payload::GotoFrame2>(&a.payload)) {
            out << (goto2->play ? " play" : " stop");
        }
    }
    return out.str();
}

std::string compiled_listing(const std::string& source) {
    auto result = script::compile(source, "test.as");
    if (result.is_error()) {
        ADD_FAILURE() << "compiling `" << source << "`: " << result.error().reason;
        return "<error>";
    }
    return listing(result.value());
}

} // namespace script_test
