/*
 * Turns one action into a line of listing text: the action's name, or its code in hex when it has
 * none, followed by the payload. A visitor picks the text by payload type, and every non-empty
 * text brings its own leading space, so an action without operands ends right after its name.
 * Strings from the movie pass through one escaping step, which keeps the result on a single line.
 * No state is kept between calls.
 */
#include "swf/Dump.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace swf {

namespace {

namespace ap = action_payload;

// The parts one after the other. Built by appending rather than with
// "literal" + string, which g++ 12 at -O3 misreads as overlapping copies.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string s;
    // Parts may view temporaries of the caller's expression, so they are copied here, while that
    // expression still runs.
    for (std::string_view part : parts)
        s += part;
    return s;
}

// Shortest decimal text that reads back as the same double. A result with no point, exponent or
// letter n gets the suffix, so 3 becomes 3.0 while 1e+20, inf and nan stay as they are.
std::string number(double v, const char* suffix_for_whole) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s = ec == std::errc{} ? std::string(buf, end) : "?";
    if (s.find_first_of(".en") == std::string::npos)
        s += suffix_for_whole;
    return s;
}

std::string hex_bytes(const std::vector<uint8_t>& bytes) {
    std::string s = joined({std::to_string(bytes.size()), " bytes"});
    for (uint8_t b : bytes) {
        // Space, two hex digits and the terminator fill the four bytes exactly.
        char buf[4];
        std::snprintf(buf, sizeof buf, " %02X", b);
        s += buf;
    }
    return s;
}

// Registers and constants show as indexes, r2 or c5, and are not resolved; a boolean other than 0
// or 1 keeps its number.
std::string push_value(const PushValue& v) {
    using T = PushValue::Type;
    switch (v.type) {
    case T::String:
        return quoted(v.text);
    case T::Float:
        return joined({number(v.number, ".0"), "f"});
    case T::Null:
        return "null";
    case T::Undefined:
        return "undefined";
    case T::Register:
        return joined({"r", std::to_string(v.integer)});
    case T::Boolean:
        return v.integer == 0   ? "false"
               : v.integer == 1 ? "true"
                                : joined({"boolean ", std::to_string(v.integer)});
    case T::Double:
        return number(v.number, ".0");
    case T::Integer:
        return std::to_string(v.integer);
    case T::Constant8:
    case T::Constant16:
        return joined({"c", std::to_string(v.integer)});
    }
    return "?";
}

// One overload per payload type; std::visit will not compile if an alternative has none that
// accepts it.
struct PayloadText {
    std::string operator()(const ap::None&) const { return {}; }
    std::string operator()(const ap::Frame& p) const {
        return joined({" ", std::to_string(p.frame)});
    }
    std::string operator()(const ap::GetUrl& p) const {
        return joined({" ", quoted(p.url), " ", quoted(p.target)});
    }
    std::string operator()(const ap::Register& p) const {
        return joined({" ", std::to_string(p.reg)});
    }
    std::string operator()(const ap::ConstantPool& p) const {
        std::string s;
        for (std::size_t i = 0; i < p.constants.size(); ++i)
            s += joined({i == 0 ? " " : ", ", quoted(p.constants[i])});
        return s;
    }
    std::string operator()(const ap::WaitForFrame& p) const {
        return joined({" ", std::to_string(p.frame), " skip ", std::to_string(p.skip_count)});
    }
    std::string operator()(const ap::Text& p) const { return joined({" ", quoted(p.text)}); }
    std::string operator()(const ap::SkipCount& p) const {
        return joined({" skip ", std::to_string(p.skip_count)});
    }
    std::string operator()(const ap::Raw& p) const { return joined({" ", hex_bytes(p.bytes)}); }
    std::string operator()(const ap::Push& p) const {
        std::string s;
        for (std::size_t i = 0; i < p.values.size(); ++i)
            s += joined({i == 0 ? " " : ", ", push_value(p.values[i])});
        return s;
    }
    std::string operator()(const ap::Branch& p) const {
        // Only a negative number brings its own sign, so +0 and +12 get theirs here.
        return joined({p.offset >= 0 ? " +" : " ", std::to_string(p.offset)});
    }
    std::string operator()(const ap::Byte& p) const {
        char buf[8];
        std::snprintf(buf, sizeof buf, " 0x%02X", p.value);
        return buf;
    }
    std::string operator()(const ap::GotoFrame2& p) const {
        std::string s = p.play ? " play" : " stop";
        // A bias of zero still prints when present.
        if (p.scene_bias)
            s += joined({" bias ", std::to_string(*p.scene_bias)});
        return s;
    }
};

} // namespace

std::string quoted(std::string_view text) {
    std::string s = "\"";
    for (char ch : text) {
        // Plain char may be signed, and UTF-8 bytes from 0x80 up would then compare below 0x20 and
        // be escaped.
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += ch;
        } else if (ch == '\n') {
            s += "\\n";
        } else if (ch == '\r') {
            s += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        } else {
            s += ch; // UTF-8 passes through
        }
    }
    return s + "\"";
}

std::string format_action(const Action& action) {
    const char* name = action_name(action.code);
    std::string s;
    if (name != nullptr) {
        s = name;
    } else {
        char buf[24];
        std::snprintf(buf, sizeof buf, "unknown 0x%02X", static_cast<unsigned>(action.code));
        s = buf;
    }
    return s + std::visit(PayloadText{}, action.payload);
}

} // namespace swf
