/*
 * Models Flash action bytecode as plain values: an ActionList holds Action records, each a code
 * with a variant payload. SWF_ACTIONS supplies the names and codes of ActionCode, and its payload
 * column names the struct in action_payload that goes with each code. Push records hold PushValue
 * items, tagged values made by static factories. The types compare by value, so whole lists can be
 * compared record by record. The variant accepts any payload beside any code, so whoever builds an
 * Action has to pair them as the table says.
 */
#pragma once

// Action records (the bytecode of DoAction and of button condition actions).
//
// The list below is written once and generates the enum, the names swf-dump
// prints, and the payload kind each action carries. Codes of 0x80 and above
// carry a 16-bit length and a payload; those below carry nothing.
// Stack pictures read "before -- after", top of stack on the right.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace swf {

// X(Name, code, Payload, "stack picture / what it does")
#define SWF_ACTIONS(X)                                                                             \
    X(NextFrame, 0x04, None, "-- ; the timeline steps one frame and stops")                        \
    X(PreviousFrame, 0x05, None, "-- ; the timeline steps back one frame and stops")               \
    X(Play, 0x06, None, "-- ; the timeline plays")                                                 \
    X(Stop, 0x07, None, "-- ; the timeline stops")                                                 \
    X(ToggleQuality, 0x08, None, "-- ; toggles drawing quality")                                   \
    X(StopSounds, 0x09, None, "-- ; stops all sounds")                                             \
    X(Add, 0x0A, None, "a b -- a+b (numbers)")                                                     \
    X(Subtract, 0x0B, None, "a b -- a-b")                                                          \
    X(Multiply, 0x0C, None, "a b -- a*b")                                                          \
    X(Divide, 0x0D, None, "a b -- a/b")                                                            \
    X(Equals, 0x0E, None, "a b -- a==b (numbers)")                                                 \
    X(Less, 0x0F, None, "a b -- a<b (numbers)")                                                    \
    X(And, 0x10, None, "a b -- a&&b (booleans)")                                                   \
    X(Or, 0x11, None, "a b -- a||b (booleans)")                                                    \
    X(Not, 0x12, None, "a -- !a")                                                                  \
    X(StringEquals, 0x13, None, "a b -- a eq b")                                                   \
    X(StringLength, 0x14, None, "s -- length(s)")                                                  \
    X(StringExtract, 0x15, None, "s index count -- substring")                                     \
    X(Pop, 0x17, None, "a --")                                                                     \
    X(ToInteger, 0x18, None, "a -- int(a)")                                                        \
    X(GetVariable, 0x1C, None, "name -- value")                                                    \
    X(SetVariable, 0x1D, None, "name value --")                                                    \
    X(SetTarget2, 0x20, None, "target -- ; later actions act on target")                           \
    X(StringAdd, 0x21, None, "a b -- a add b")                                                     \
    X(GetProperty, 0x22, None, "target index -- value")                                            \
    X(SetProperty, 0x23, None, "target index value --")                                            \
    X(CloneSprite, 0x24, None, "source target depth --")                                           \
    X(RemoveSprite, 0x25, None, "target -- ; removes that clip")                                   \
    X(Trace, 0x26, None, "a --")                                                                   \
    X(StartDrag, 0x27, None, "target lock constrain [x1 y1 x2 y2] --")                             \
    X(EndDrag, 0x28, None, "-- ; ends the drag")                                                   \
    X(StringLess, 0x29, None, "a b -- a lt b")                                                     \
    X(Throw, 0x2A, None, "a -- ; throws")                                                          \
    X(CastOp, 0x2B, None, "constructor object -- cast")                                            \
    X(ImplementsOp, 0x2C, None, "constructor n interfaces... --")                                  \
    X(RandomNumber, 0x30, None, "max -- random whole number 0..max-1")                             \
    X(MBStringLength, 0x31, None, "s -- length(s)")                                                \
    X(CharToAscii, 0x32, None, "s -- code")                                                        \
    X(AsciiToChar, 0x33, None, "code -- s")                                                        \
    X(GetTime, 0x34, None, "-- milliseconds since start")                                          \
    X(MBStringExtract, 0x35, None, "s index count -- substring")                                   \
    X(MBCharToAscii, 0x36, None, "s -- code")                                                      \
    X(MBAsciiToChar, 0x37, None, "code -- s")                                                      \
    X(Delete, 0x3A, None, "object name -- success")                                                \
    X(Delete2, 0x3B, None, "name -- success")                                                      \
    X(DefineLocal, 0x3C, None, "name value --")                                                    \
    X(CallFunction, 0x3D, None, "args... n name -- result")                                        \
    X(Return, 0x3E, None, "value -- ; returns from a function")                                    \
    X(Modulo, 0x3F, None, "a b -- a%b")                                                            \
    X(NewObject, 0x40, None, "args... n name -- object")                                           \
    X(DefineLocal2, 0x41, None, "name --")                                                         \
    X(InitArray, 0x42, None, "elements... n -- array")                                             \
    X(InitObject, 0x43, None, "(value name)... n -- object")                                       \
    X(TypeOf, 0x44, None, "a -- type name")                                                        \
    X(TargetPath, 0x45, None, "clip -- path")                                                      \
    X(Enumerate, 0x46, None, "name -- null names...")                                              \
    X(Add2, 0x47, None, "a b -- a+b (text if either is text)")                                     \
    X(Less2, 0x48, None, "a b -- a<b")                                                             \
    X(Equals2, 0x49, None, "a b -- a==b (loose)")                                                  \
    X(ToNumber, 0x4A, None, "a -- number")                                                         \
    X(ToString, 0x4B, None, "a -- text")                                                           \
    X(PushDuplicate, 0x4C, None, "a -- a a")                                                       \
    X(StackSwap, 0x4D, None, "a b -- b a")                                                         \
    X(GetMember, 0x4E, None, "object name -- value")                                               \
    X(SetMember, 0x4F, None, "object name value --")                                               \
    X(Increment, 0x50, None, "a -- a+1")                                                           \
    X(Decrement, 0x51, None, "a -- a-1")                                                           \
    X(CallMethod, 0x52, None, "args... n object name -- result")                                   \
    X(NewMethod, 0x53, None, "args... n object name -- object")                                    \
    X(InstanceOf, 0x54, None, "object constructor -- boolean")                                     \
    X(Enumerate2, 0x55, None, "object -- null names...")                                           \
    X(BitAnd, 0x60, None, "a b -- a&b")                                                            \
    X(BitOr, 0x61, None, "a b -- a|b")                                                             \
    X(BitXor, 0x62, None, "a b -- a^b")                                                            \
    X(BitLShift, 0x63, None, "a b -- a<<b")                                                        \
    X(BitRShift, 0x64, None, "a b -- a>>b")                                                        \
    X(BitURShift, 0x65, None, "a b -- a>>>b")                                                      \
    X(StrictEquals, 0x66, None, "a b -- a===b")                                                    \
    X(Greater, 0x67, None, "a b -- a>b")                                                           \
    X(StringGreater, 0x68, None, "a b -- a gt b")                                                  \
    X(Extends, 0x69, None, "subclass superclass --")                                               \
    X(GotoFrame, 0x81, Frame, "-- ; goes to frame index (0-based) and stops")                      \
    X(GetURL, 0x83, GetUrl, "-- ; loads url into target")                                          \
    X(StoreRegister, 0x87, Register, "a -- a ; copies a into the register")                        \
    X(ConstantPool, 0x88, ConstantPool, "-- ; defines the constant pool")                          \
    X(WaitForFrame, 0x8A, WaitForFrame, "-- ; skips actions unless the frame is loaded")           \
    X(SetTarget, 0x8B, Text, "-- ; later actions act on the named target")                         \
    X(GoToLabel, 0x8C, Text, "-- ; goes to the labelled frame")                                    \
    X(WaitForFrame2, 0x8D, SkipCount, "frame -- ; skips actions unless the frame is loaded")       \
    X(DefineFunction2, 0x8E, Raw, "-- function ; (body kept as bytes)")                            \
    X(Try, 0x8F, Raw, "-- ; (kept as bytes)")                                                      \
    X(With, 0x94, Raw, "object -- ; (kept as bytes)")                                              \
    X(Push, 0x96, Push, "-- values...")                                                            \
    X(Jump, 0x99, Branch, "-- ; continues at the offset")                                          \
    X(GetURL2, 0x9A, Byte, "url target --")                                                        \
    X(DefineFunction, 0x9B, Raw, "-- function ; (kept as bytes)")                                  \
    X(If, 0x9D, Branch, "condition -- ; continues at the offset when true")                        \
    X(Call, 0x9E, None, "frame -- ; runs that frame's actions")                                    \
    X(GotoFrame2, 0x9F, GotoFrame2, "frame -- ; goes to frame (1-based number or label)")

// The codes have gaps, such as 0x16 and 0x19, but the fixed underlying type lets an ActionCode
// hold any byte. An unlisted code read from a movie is therefore a legal value with no enumerator,
// and a switch over this type has to allow for it.
enum class ActionCode : uint8_t {
// The payload and doc columns are dropped in this expansion. Two entries with the same code would
// still compile here, as two names for one value.
#define SWF_ACTION_ENUM(name, code, payload, doc) name = code,
    SWF_ACTIONS(SWF_ACTION_ENUM)
#undef SWF_ACTION_ENUM
};

// "Push", "GotoFrame2", ...; nullptr for a code the list does not know.
const char* action_name(ActionCode code);
// true for a code in the list above.
bool is_known_action(uint8_t code);

// One value of a Push record.
struct PushValue {
    // The numbers are the type bytes stored in a Push record, so they are part of the file format
    // and must not be renumbered.
    enum class Type : uint8_t {
        String = 0,
        Float = 1,
        Null = 2,
        Undefined = 3,
        Register = 4,
        Boolean = 5,
        Double = 6,
        Integer = 7,
        Constant8 = 8,
        Constant16 = 9,
    };
    // `type` decides which of the fields below counts; the factories leave the others empty or
    // zero. A default PushValue has the same fields as undefined().
    Type type = Type::Undefined;
    std::string text;    // String
    // A double holds each float exactly, so widening loses nothing. The type still matters:
    // float32(0.1f) keeps about 0.10000000149, while float64(0.1) keeps the nearer double.
    double number = 0;   // Float (exactly a float), Double
    // One field serves five types, so 1 may mean the integer 1, true, register 1 or the second
    // entry of the constant pool.
    int32_t integer = 0; // Integer; Boolean 0/1; Register, Constant8, Constant16 index

    // The factories fill the fields by position, so the order type, text, number, integer must
    // stay as it is.
    static PushValue string(std::string s) { return {Type::String, std::move(s), 0, 0}; }
    static PushValue float32(float f) { return {Type::Float, {}, f, 0}; }
    static PushValue null() { return {Type::Null, {}, 0, 0}; }
    static PushValue undefined() { return {Type::Undefined, {}, 0, 0}; }
    // Reads a register when pushed; the StoreRegister action is the one that writes it.
    static PushValue reg(uint8_t r) { return {Type::Register, {}, 0, r}; }
    // Stored as exactly 0 or 1.
    static PushValue boolean(bool b) { return {Type::Boolean, {}, 0, b ? 1 : 0}; }
    static PushValue float64(double d) { return {Type::Double, {}, d, 0}; }
    static PushValue int32(int32_t i) { return {Type::Integer, {}, 0, i}; }
    // Takes the one-byte form where the index fits: 255 gives Constant8, 256 gives Constant16. A
    // Constant16 with a small index is not made here, so code that has to keep such a value sets
    // the type itself.
    static PushValue constant(uint16_t index) {
        return {index < 256 ? Type::Constant8 : Type::Constant16, {}, 0, index};
    }
    // Numbers compare by their bits, so that a NaN read from a movie equals
    // itself when the movie is read again.
    bool operator==(const PushValue& other) const;
};

namespace action_payload {
// Not only for codes below 0x80: Call is 0x9E and has no payload either, so the code's range alone
// does not tell whether a record has data. As the first alternative of ActionPayload, this is also
// what a default payload holds.
struct None {
    bool operator==(const None&) const = default;
};
struct Frame { // GotoFrame: 0-based frame index
    // The movie's first frame is 0 here, while GotoFrame2 takes a number from the stack that
    // counts from 1.
    uint16_t frame = 0;
    bool operator==(const Frame&) const = default;
};
// Both strings are fixed in the record; GetURL2 takes them from the stack instead.
struct GetUrl {
    std::string url;
    std::string target;
    bool operator==(const GetUrl&) const = default;
};
// StoreRegister leaves the value on the stack, so a Pop has to follow where only the register copy
// is wanted.
struct Register {
    uint8_t reg = 0;
    bool operator==(const Register&) const = default;
};
struct ConstantPool {
    // The position is the index that Constant8 and Constant16 values refer to: with "a" and "b" in
    // the pool, PushValue::constant(1) stands for "b". Inserting or removing an entry shifts the
    // meaning of later indexes, and an entry past 65535 cannot be reached by a 16-bit index.
    std::vector<std::string> constants;
    bool operator==(const ConstantPool&) const = default;
};
struct WaitForFrame {
    uint16_t frame = 0;
    // Counts actions and not bytes, unlike Branch::offset. Adding or removing an action within the
    // skipped run means adjusting this number, which can be 255 at most.
    uint8_t skip_count = 0;
    bool operator==(const WaitForFrame&) const = default;
};
// Two codes share this struct, so the payload alone does not tell a target from a label; look at
// Action::code.
struct Text { // SetTarget, GoToLabel
    std::string text;
    bool operator==(const Text&) const = default;
};
// For WaitForFrame2, which takes the frame from the stack, so only the count is stored.
struct SkipCount {
    uint8_t skip_count = 0;
    bool operator==(const SkipCount&) const = default;
};
// Used for function definitions, Try, With and unknown codes from 0x80 up. Actions nested in these
// bytes are not Action records, so a walk over an ActionList does not visit them.
struct Raw { // payload bytes kept as they are
    std::vector<uint8_t> bytes;
    bool operator==(const Raw&) const = default;
};
struct Push {
    // Pushed from first to last, so the last value ends on top of the stack. The values 2 and 3
    // followed by Subtract give 2 - 3 = -1, and the name for CallFunction has to come last, after
    // the arguments and their count.
    std::vector<PushValue> values;
    bool operator==(const Push&) const = default;
};
struct Branch { // Jump, If: byte offset from the end of this action
    // Signed, so a jump reaches from 32768 bytes back to 32767 bytes ahead. 0 goes on with the
    // next action, and 1 steps over a single Pop, which is one byte long. A Jump takes 5 bytes
    // (code, two of length, two of offset), so -5 leads back to the Jump itself. Changing the size
    // of an action in between means working the offset out again.
    int16_t offset = 0;
    bool operator==(const Branch&) const = default;
};
// The method and flag bits stay together in one number; readers have to mask them out themselves.
struct Byte { // GetURL2: method and flags
    uint8_t value = 0;
    bool operator==(const Byte&) const = default;
};
struct GotoFrame2 {
    // When false, the timeline stops at the frame it went to; when true, it plays on from there.
    bool play = false;
    // An absent bias and a bias of 0 are different values and compare unequal, so a record that
    // stores a zero keeps that fact.
    std::optional<uint16_t> scene_bias;
    bool operator==(const GotoFrame2&) const = default;
};
} // namespace action_payload

using ActionPayload =
    std::variant<action_payload::None, action_payload::Frame, action_payload::GetUrl,
                 action_payload::Register, action_payload::ConstantPool,
                 action_payload::WaitForFrame, action_payload::Text, action_payload::SkipCount,
                 action_payload::Raw, action_payload::Push, action_payload::Branch,
                 action_payload::Byte, action_payload::GotoFrame2>;

// One action record. An unknown code keeps its payload as Raw (0x80 and
// above) or None (below 0x80).
struct Action {
    // Together with the default payload, None, this makes a default Action a valid Stop record.
    ActionCode code = ActionCode::Stop;
    // Check the code or the held alternative before reading: std::get for a type that is not held
    // throws std::bad_variant_access.
    ActionPayload payload;

    // Meant for codes the table lists with None, such as Pop or Add. The code is not checked, so a
    // Push or Jump made this way would lack the data its record needs.
    static Action simple(ActionCode c) { return {c, action_payload::None{}}; }
    // Compares the code, then the kind of payload and its contents. Push values go through
    // PushValue's own comparison, so the rule about NaN holds for whole lists as well.
    bool operator==(const Action&) const = default;
};

// A list of actions as stored: the terminating ActionEndFlag (0x00) is
// implied by the end of the list.
using ActionList = std::vector<Action>;

} // namespace swf
