#include "tests/fuzz/HostileScripts.h"

#include "swf/Write.h"

namespace fuzzing {

namespace {

using swf::ActionCode;
using swf::PushValue;
namespace payload = swf::action_payload;

swf::Action push(std::vector<PushValue> values) {
    return {ActionCode::Push, payload::Push{std::move(values)}};
}
swf::Action op(ActionCode code) {
    return swf::Action::simple(code);
}
void append(swf::ActionList& to, const swf::ActionList& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// `body` and a Jump back to its start: a loop only the budget ends.
swf::ActionList forever(swf::ActionList body) {
    const auto bytes = static_cast<int16_t>(swf::write_actions(body).size() - 1 + 5);
    body.push_back({ActionCode::Jump, payload::Branch{static_cast<int16_t>(-bytes)}});
    return body;
}

// name = seed, then name = name + name `times` times over.
swf::ActionList doubled(const std::string& name, const std::string& seed, int times) {
    swf::ActionList list = {push({PushValue::string(name), PushValue::string(seed)}),
                            op(ActionCode::SetVariable)};
    for (int i = 0; i < times; ++i)
        append(list,
               {push({PushValue::string(name), PushValue::string(name)}),
                op(ActionCode::GetVariable), push({PushValue::string(name)}),
                op(ActionCode::GetVariable), op(ActionCode::Add2), op(ActionCode::SetVariable)});
    return list;
}

// Register 0 counts from 0; `next` pushes it and counts on.
const swf::ActionList kCounterStart = {push({PushValue::int32(0)}),
                                       {ActionCode::StoreRegister, payload::Register{0}},
                                       op(ActionCode::Pop)};
const swf::ActionList kNext = {push({PushValue::reg(0)}),
                               op(ActionCode::Increment),
                               {ActionCode::StoreRegister, payload::Register{0}}};

} // namespace

std::vector<std::pair<std::string, swf::ActionList>> hostile_scripts(int last_frame) {
    std::vector<std::pair<std::string, swf::ActionList>> out;

    // A 4 MiB text stored under new names: "v1", "v2", ...
    swf::ActionList store = doubled("s", "0123456789abcdef", 18);
    append(store, kCounterStart);
    swf::ActionList store_body = {push({PushValue::string("v")})};
    append(store_body, kNext);
    append(store_body, {op(ActionCode::Add2), push({PushValue::string("s")}),
                        op(ActionCode::GetVariable), op(ActionCode::SetVariable)});
    append(store, forever(store_body));
    out.emplace_back("hostile-store-texts", store);

    // o = {next: o}, without end.
    out.emplace_back(
        "hostile-chain",
        forever({push({PushValue::string("o"), PushValue::string("next"), PushValue::string("o")}),
                 op(ActionCode::GetVariable), push({PushValue::int32(1)}),
                 op(ActionCode::InitObject), op(ActionCode::SetVariable)}));

    // The length of a 4 MiB text, again and again.
    swf::ActionList length = doubled("s", "0123456789abcdef", 18);
    append(length, forever({push({PushValue::string("s")}), op(ActionCode::GetVariable),
                            push({PushValue::string("length")}), op(ActionCode::GetMember),
                            op(ActionCode::Pop)}));
    out.emplace_back("hostile-length", length);

    // A property read through a path of a megabyte: "this.this. ... this.".
    swf::ActionList path = doubled("p", "this.", 18);
    append(path, forever({push({PushValue::string("p")}), op(ActionCode::GetVariable),
                          push({PushValue::int32(0)}), op(ActionCode::GetProperty),
                          op(ActionCode::Pop)}));
    out.emplace_back("hostile-path", path);

    // A jump to a label no frame has.
    out.emplace_back("hostile-missing-label",
                     forever({{ActionCode::GoToLabel, payload::Text{"nowhere"}}}));

    // attachMovie("cell1", "c" + n, n) for n = 1, 2, ...
    swf::ActionList attach = kCounterStart;
    swf::ActionList attach_body = kNext;
    append(attach_body,
           {push({PushValue::string("c"), PushValue::reg(0)}), op(ActionCode::Add2),
            push({PushValue::string("cell1"), PushValue::int32(3), PushValue::string("_root")}),
            op(ActionCode::GetVariable), push({PushValue::string("attachMovie")}),
            op(ActionCode::CallMethod), op(ActionCode::Pop)});
    append(attach, forever(attach_body));
    out.emplace_back("hostile-attach", attach);

    // Frame 1 and the last frame, in turn.
    out.emplace_back("hostile-jumps",
                     forever({push({PushValue::int32(last_frame)}),
                              {ActionCode::GotoFrame2, payload::GotoFrame2{false, {}}},
                              push({PushValue::int32(1)}),
                              {ActionCode::GotoFrame2, payload::GotoFrame2{false, {}}}}));

    // trace of a 4 MiB text.
    swf::ActionList trace = doubled("s", "0123456789abcdef", 18);
    append(trace, forever({push({PushValue::string("s")}), op(ActionCode::GetVariable),
                           op(ActionCode::Trace)}));
    out.emplace_back("hostile-trace", trace);
    return out;
}

} // namespace fuzzing
