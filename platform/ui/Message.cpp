/*
 * Turns a window message into one line of text: describe() visits the variant with Describe, and
 * the overload for the kind it holds builds the text with the helpers here. A timer's deadline and
 * a press's click count and modifiers are left out, so messages that differ only there read the
 * same.
 */
#include "platform/ui/Message.h"

#include <cstdio>

namespace ui {

namespace {

std::string number(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 20.0 gives "20", 1234567.0 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string point_text(Point p) {
    return number(p.x) + "," + number(p.y);
}

const char* button_name(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "Left";
    case MouseButton::Middle:
        return "Middle";
    case MouseButton::Right:
        return "Right";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// There is no catch-all overload, so a kind added to Message does not compile until it has one
// here.
struct Describe {
    std::string operator()(const Paint&) const { return "Paint"; }
    std::string operator()(const Timer& m) const { return "Timer(" + std::to_string(m.id) + ")"; }
    std::string operator()(const MouseMove& m) const {
        return "MouseMove(" + point_text(m.point) + ")";
    }
    std::string operator()(const ButtonDown& m) const {
        return std::string("ButtonDown(") + button_name(m.button) + " " + point_text(m.point) + ")";
    }
    std::string operator()(const ButtonUp& m) const {
        return std::string("ButtonUp(") + button_name(m.button) + " " + point_text(m.point) + ")";
    }
    std::string operator()(const KeyDown& m) const { return "KeyDown(" + key_name(m.key) + ")"; }
    std::string operator()(const TextInput& m) const { return "TextInput(" + m.text + ")"; }
    std::string operator()(const FocusGained&) const { return "FocusGained"; }
    std::string operator()(const FocusLost&) const { return "FocusLost"; }
    std::string operator()(const Close&) const { return "Close"; }
    std::string operator()(const UserMessage& m) const {
        return "UserMessage(" + std::to_string(m.code) + "," + std::to_string(m.param) + ")";
    }
};

} // namespace

std::string describe(const Message& message) {
    return std::visit(Describe{}, message);
}

} // namespace ui
