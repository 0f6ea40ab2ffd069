// Action records: a code byte; codes of 0x80 and above add a UI16 length and
// that many payload bytes. The payload kind of each known code comes from the
// list in Action.h; a payload must fill its length exactly.

#include "swf/BitReader.h"
#include "swf/BitWriter.h"
#include "swf/Read.h"
#include "swf/Write.h"

#include <string>

namespace swf {

namespace {

namespace ap = action_payload;

// Declared here and defined only by the specializations below, whose payload type is deduced from
// the return type. A payload kind in the action list that has no specialization fails the build.
// Each one reads from a reader already cut to the record's length, so a short record gives an
// error instead of reading into the next action.
template <typename P> base::Result<P> read_payload(BitReader& r);

// Consumes nothing, so a coded length above 0 on such an action is caught by the end check in
// read_action.
template <> base::Result<ap::None> read_payload(BitReader&) {
    return ap::None{};
}
template <> base::Result<ap::Frame> read_payload(BitReader& r) {
    return ap::Frame{TRY(r.u16())};
}
template <> base::Result<ap::GetUrl> read_payload(BitReader& r) {
    ap::GetUrl p;
    p.url = TRY(r.cstring());
    p.target = TRY(r.cstring());
    return p;
}
template <> base::Result<ap::Register> read_payload(BitReader& r) {
    return ap::Register{TRY(r.u8())};
}
template <> base::Result<ap::ConstantPool> read_payload(BitReader& r) {
    uint16_t count = TRY(r.u16());
    // Each constant takes at least its terminator, which bounds the count.
    if (count > r.remaining())
        return r.error("constant pool count " + std::to_string(count) + " exceeds its record");
    ap::ConstantPool p;
    // The check above keeps this reservation within the bytes left: a count of 60000 in a 10-byte
    // record has already failed.
    p.constants.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
        p.constants.push_back(TRY(r.cstring()));
    return p;
}
template <> base::Result<ap::WaitForFrame> read_payload(BitReader& r) {
    ap::WaitForFrame p;
    p.frame = TRY(r.u16());
    p.skip_count = TRY(r.u8());
    return p;
}
template <> base::Result<ap::Text> read_payload(BitReader& r) {
    return ap::Text{TRY(r.cstring())};
}
template <> base::Result<ap::SkipCount> read_payload(BitReader& r) {
    return ap::SkipCount{TRY(r.u8())};
}
template <> base::Result<ap::Raw> read_payload(BitReader& r) {
    // The reader returns a view of the input, so the bytes are copied into a vector that can
    // outlive it.
    auto bytes = TRY(r.bytes(r.remaining()));
    return ap::Raw{std::vector<uint8_t>(bytes.begin(), bytes.end())};
}
template <> base::Result<ap::Branch> read_payload(BitReader& r) {
    // Signed, so a branch can go backwards: the bytes FB FF read as 0xFFFB, which is -5.
    return ap::Branch{TRY(r.s16())};
}
template <> base::Result<ap::Byte> read_payload(BitReader& r) {
    return ap::Byte{TRY(r.u8())};
}
template <> base::Result<ap::GotoFrame2> read_payload(BitReader& r) {
    uint8_t flags = TRY(r.u8());
    // Only the two low bits are modelled. The writer rebuilds the byte from play and scene_bias,
    // so any other bit would be lost on the way out; it is refused here instead. The reader has
    // already moved past the flags byte, hence the offset minus one.
    if ((flags & 0xFC) != 0)
        return base::Error::at(r.offset() - 1, "GotoFrame2 has reserved flag bits set");
    ap::GotoFrame2 p;
    p.play = (flags & 0x01) != 0;
    if (flags & 0x02)
        p.scene_bias = TRY(r.u16());
    return p;
}

base::Result<PushValue> read_push_value(BitReader& r) {
    using T = PushValue::Type;
    // Taken before the type byte is read, so that an unknown type is reported at its own position.
    std::size_t at = r.offset();
    uint8_t type = TRY(r.u8());
    // There is no default case: a byte that matches no enumerator drops out of the switch to the
    // error below.
    switch (static_cast<T>(type)) {
    case T::String:
        return PushValue::string(TRY(r.cstring()));
    case T::Float:
        return PushValue::float32(TRY(r.f32()));
    case T::Null:
        return PushValue::null();
    case T::Undefined:
        return PushValue::undefined();
    case T::Register:
        return PushValue::reg(TRY(r.u8()));
    case T::Boolean:
        // The byte is kept as read, not reduced to 0 or 1, so an unusual value survives.
        return PushValue{T::Boolean, {}, 0, TRY(r.u8())};
    case T::Double:
        return PushValue::float64(TRY(r.f64()));
    case T::Integer:
        return PushValue::int32(static_cast<int32_t>(TRY(r.u32())));
    case T::Constant8:
        return PushValue{T::Constant8, {}, 0, TRY(r.u8())};
    case T::Constant16:
        return PushValue{T::Constant16, {}, 0, TRY(r.u16())};
    }
    return base::Error::at(at, "Push value of unknown type " + std::to_string(type));
}

// A push record stores no count; values run until the record ends. This must therefore get the
// narrowed reader, since the outer one would make it take the following actions as values. An
// empty record gives an empty list.
template <> base::Result<ap::Push> read_payload(BitReader& r) {
    ap::Push p;
    while (!r.at_end())
        p.values.push_back(TRY(read_push_value(r)));
    return p;
}

// Expands the action list into one case per action, each calling the reader for that action's
// payload kind. The caller must first rule out unknown codes, because one that reaches the end of
// the switch stops on VERIFY instead of returning an error.
base::Result<ActionPayload> read_known_payload(ActionCode code, BitReader& r) {
    switch (code) {
// Uses only the name and payload columns; the other two parameters are there to match the shape of
// the list.
#define SWF_ACTION_READ(name, value, payload, doc)                                                 \
    case ActionCode::name:                                                                         \
        return ActionPayload{TRY(read_payload<ap::payload>(r))};
        SWF_ACTIONS(SWF_ACTION_READ)
#undef SWF_ACTION_READ
    }
    VERIFY(false);
    return ActionPayload{};
}

// Reads one record and leaves the reader just after it. Known codes go through read_known_payload
// on a sub-reader, unknown long ones are kept as raw bytes, and short ones end after the code
// byte.
base::Result<Action> read_action(BitReader& r) {
    std::size_t start = r.offset();
    uint8_t byte = TRY(r.u8());
    auto code = static_cast<ActionCode>(byte);
    if (byte < 0x80)
        return Action{code, ap::None{}};
    const char* name = action_name(code);
    std::string label = name != nullptr ? name : "action " + std::to_string(byte);
    uint16_t length = TRY(r.u16());
    // Checked before sub() so that the error names the start of the record; sub() would report the
    // position after the length field.
    if (length > r.remaining())
        return base::Error::at(start, label + " record length " + std::to_string(length) +
                                          " runs past the end of the action list");
    // This moves the outer reader past the whole record, while the inner one keeps absolute
    // offsets for its errors.
    BitReader body = TRY(r.sub(length, label));
    Action action{code, ap::None{}};
    if (name == nullptr) {
        action.payload = TRY(read_payload<ap::Raw>(body)); // unknown: kept as bytes
        return action;
    }
    // Not wrapped in TRY, because the action's label has to be put in front of the reason while
    // the original offset is kept.
    auto payload = read_known_payload(code, body);
    if (payload.is_error()) {
        auto e = payload.release_error();
        return base::Error::at(e.offset, label + ": " + e.reason);
    }
    action.payload = payload.release_value();
    // A two-byte Frame payload in a record of length 3 leaves one byte over and fails here.
    if (!body.at_end())
        return body.error(label + " record length " + std::to_string(length) +
                          " is longer than its payload");
    return action;
}

// Visitor that mirrors the read_payload specializations, writing the same fields in the same
// order. It has no catch-all overload, so a new payload type in the variant fails to compile until
// it is added here.
struct PayloadWriter {
    BitWriter& w;
    void operator()(const ap::None&) const {}
    void operator()(const ap::Frame& p) const { w.u16(p.frame); }
    void operator()(const ap::GetUrl& p) const {
        w.cstring(p.url);
        w.cstring(p.target);
    }
    void operator()(const ap::Register& p) const { w.u8(p.reg); }
    void operator()(const ap::ConstantPool& p) const {
        // The count is a 16-bit field: 65536 constants would be written as a count of 0 with the
        // strings still following.
        VERIFY(p.constants.size() <= 0xFFFF);
        w.u16(static_cast<uint16_t>(p.constants.size()));
        for (const auto& c : p.constants)
            w.cstring(c);
    }
    void operator()(const ap::WaitForFrame& p) const {
        w.u16(p.frame);
        w.u8(p.skip_count);
    }
    void operator()(const ap::Text& p) const { w.cstring(p.text); }
    void operator()(const ap::SkipCount& p) const { w.u8(p.skip_count); }
    void operator()(const ap::Raw& p) const { w.bytes(p.bytes); }
    void operator()(const ap::Push& p) const {
        using T = PushValue::Type;
        for (const auto& v : p.values) {
            w.u8(static_cast<uint8_t>(v.type));
            switch (v.type) {
            case T::String:
                w.cstring(v.text);
                break;
            case T::Float:
                w.f32(static_cast<float>(v.number));
                break;
            case T::Null:
            case T::Undefined:
                break;
            case T::Register:
            case T::Boolean:
            case T::Constant8:
                // Only the low byte goes out, so these values must lie in 0 to 255.
                w.u8(static_cast<uint8_t>(v.integer));
                break;
            case T::Double:
                w.f64(v.number);
                break;
            case T::Integer:
                w.u32(static_cast<uint32_t>(v.integer));
                break;
            case T::Constant16:
                w.u16(static_cast<uint16_t>(v.integer));
                break;
            }
        }
    }
    void operator()(const ap::Branch& p) const { w.s16(p.offset); }
    void operator()(const ap::Byte& p) const { w.u8(p.value); }
    void operator()(const ap::GotoFrame2& p) const {
        // Bit 0x02 comes from whether scene_bias is set, which keeps the flag in step with the
        // field that follows it. Play with a bias gives 0x03 and two more bytes.
        w.u8(static_cast<uint8_t>((p.play ? 0x01 : 0) | (p.scene_bias ? 0x02 : 0)));
        if (p.scene_bias)
            w.u16(*p.scene_bias);
    }
};

// Encodes into a writer of its own because the length field stands before the payload and has to
// be known first.
std::vector<uint8_t> payload_bytes(const Action& action) {
    BitWriter w;
    std::visit(PayloadWriter{w}, action.payload);
    return w.take();
}

} // namespace

base::Result<ActionList> read_actions(std::span<const uint8_t> bytes, std::size_t base_offset) {
    BitReader r(bytes, base_offset);
    ActionList actions;
    while (true) {
        if (r.at_end())
            return r.error("action list has no end flag");
        // Peeks without consuming, since read_action would return a zero byte as an ordinary short
        // action. The index is position(), not offset(), which also includes the base. The end
        // check above keeps it in range.
        if (r.data()[r.position()] == 0x00)
            break;
        actions.push_back(TRY(read_action(r)));
    }
    // Consumes the end flag that the loop only looked at; anything after it is an error.
    TRY(r.u8());
    TRY(r.expect_end("the action list (after its end flag)"));
    return actions;
}

static void write_action(BitWriter& w, const Action& action) {
    auto code = static_cast<uint8_t>(action.code);
    w.u8(code);
    if (code < 0x80)
        return;
    auto payload = payload_bytes(action);
    VERIFY(payload.size() <= 0xFFFF);
    w.u16(static_cast<uint16_t>(payload.size()));
    w.bytes(payload);
}

std::vector<uint8_t> write_actions(const ActionList& actions) {
    BitWriter w;
    for (const auto& a : actions)
        write_action(w, a);
    // The end flag is written even for an empty list, which becomes the single byte 00.
    w.u8(0x00);
    return w.take();
}

std::size_t encoded_size(const Action& action) {
    if (static_cast<uint8_t>(action.code) < 0x80)
        return 1;
    // One code byte and two length bytes come before the payload, so a Branch takes 3 + 2 = 5. The
    // payload is really encoded to measure it, and the list's end flag is not counted.
    return 3 + payload_bytes(action).size();
}

} // namespace swf
