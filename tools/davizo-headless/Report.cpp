/*
 * Turns what the stage holds into text that fits on one line, in two forms: a description that
 * names the value's type, and JSON. The two share the quoting and the number formatting, so a
 * string or a finite number reads alike in each. Nothing is kept between calls: variables,
 * positions and clips are looked up on the stage by path or id at the time of printing, and what
 * is absent there shows up as null, as a left-out field or as a word in brackets.
 */
#include "tools/davizo-headless/Report.h"

#include "player/avm/Convert.h"

#include <cmath>
#include <cstdio>

namespace headless {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // A plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and
        // pass the test for control characters below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", c);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string describe_value(stage::Stage& stage, const avm::Value& value) {
    switch (value.type()) {
    case avm::ValueType::Undefined:
        return "undefined";
    case avm::ValueType::Null:
        return "null";
    case avm::ValueType::Boolean:
        return std::string("boolean ") + (value.as_bool() ? "true" : "false");
    case avm::ValueType::Number:
        return "number " + avm::number_to_text(value.as_number());
    case avm::ValueType::String:
        return "string " + quoted(value.as_string());
    case avm::ValueType::MovieClip: {
        // The value holds an id, not a pointer, so the clip may be gone by the time it is printed.
        const stage::Instance* i = stage.instance(value.as_clip().id);
        return "movieclip " + (i ? stage.dotted_path(*i) : std::string("(removed)"));
    }
    case avm::ValueType::Object:
        return "object";
    }
    return "undefined";
}

namespace {

// JSON has no way to write NaN or an infinity, so both become null.
std::string json_number(double n) {
    return std::isfinite(n) ? avm::number_to_text(n) : "null";
}

// A clip is written as its dotted path in quotes, which in JSON looks the same as a string value;
// a removed clip and an object both become null.
std::string json_value(stage::Stage& stage, const avm::Value& value) {
    switch (value.type()) {
    case avm::ValueType::Undefined:
    case avm::ValueType::Null:
    case avm::ValueType::Object:
        return "null";
    case avm::ValueType::Boolean:
        return value.as_bool() ? "true" : "false";
    case avm::ValueType::Number:
        return json_number(value.as_number());
    case avm::ValueType::String:
        return quoted(value.as_string());
    case avm::ValueType::MovieClip: {
        const stage::Instance* i = stage.instance(value.as_clip().id);
        return i ? quoted(stage.dotted_path(*i)) : "null";
    }
    }
    return "null";
}

std::string number_of(stage::Stage& stage, std::string_view path) {
    return json_number(avm::to_number(stage.read(path)));
}

} // namespace

std::string state_json(stage::Stage& stage) {
    const stage::Instance& root = stage.root_instance();
    std::string out = "{\"frame\":" + std::to_string(root.frame);
    out += std::string(",\"playing\":") + (root.playing ? "true" : "false");
    for (const char* name : {"p", "p1", "col", "num", "k", "result"}) {
        // An unset variable is left out, so a null in the output means a variable that is set but
        // has no JSON form, such as an object or NaN.
        avm::Value v = stage.read(std::string("_root.") + name);
        if (!v.is_undefined())
            out += std::string(",\"") + name + "\":" + json_value(stage, v);
    }
    out += std::string(",\"pointerHidden\":") + (stage.pointer_hidden() ? "true" : "false");
    if (stage.find("_root.cursor"))
        out += ",\"cursor\":{\"x\":" + number_of(stage, "_root.cursor._x") +
               ",\"y\":" + number_of(stage, "_root.cursor._y") + "}";
    else
        out += ",\"cursor\":null";
    // The position comes from the outer clip but the frame from the clip nested in it, which is
    // looked up separately because the outer one may exist without it.
    if (stage.find("_root.cell2")) {
        out += ",\"plate\":{\"x\":" + number_of(stage, "_root.cell2._x") +
               ",\"y\":" + number_of(stage, "_root.cell2._y") +
               ",\"xscale\":" + number_of(stage, "_root.cell2._xscale") + ",\"frame\":" +
               (stage.find("_root.cell2.cell") ? number_of(stage, "_root.cell2.cell._currentframe")
                                               : std::string("null")) +
               "}";
    } else {
        out += ",\"plate\":null";
    }
    return out + "}";
}

} // namespace headless
