#pragma once

// Window messages: what a window procedure is told. Each kind is a small
// struct and a message is one of them, so a procedure visits or tests with
// std::get_if instead of decoding parameters packed into integers.
//
// Mouse positions are in the receiving window's client coordinates, in
// logical pixels (device pixels divided by the device scale).

#include "platform/ui/Geometry.h"
#include "platform/ui/Key.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace ui {

// Time since the window system's clock started. Microseconds keep the
// 50 ms frame tick exact and leave room for clocks finer than milliseconds.
using Duration = std::chrono::microseconds;
using Timestamp = Duration;

enum class WindowId : std::uint32_t {};
inline constexpr WindowId kNoWindow{0};

using TimerId = std::uint32_t;

enum class MouseButton : unsigned char { Left, Middle, Right };

struct Paint {
    friend bool operator==(const Paint&, const Paint&) = default;
};
struct Timer {
    TimerId id = 0;
    Timestamp deadline{}; // when this tick was due; the drift-free schedule point
    friend bool operator==(const Timer&, const Timer&) = default;
};
struct MouseMove {
    Point point;
    friend bool operator==(const MouseMove&, const MouseMove&) = default;
};
struct ButtonDown {
    Point point;
    MouseButton button = MouseButton::Left;
    // 2 for the second press of a double click, 3 for a triple click: the
    // window system counts presses close in time and place.
    int clicks = 1;
    std::uint8_t modifiers = 0; // kShift, kCtrl held at the press
    friend bool operator==(const ButtonDown&, const ButtonDown&) = default;
};
struct ButtonUp {
    Point point;
    MouseButton button = MouseButton::Left;
    friend bool operator==(const ButtonUp&, const ButtonUp&) = default;
};
struct KeyDown {
    KeyPress key;
    friend bool operator==(const KeyDown&, const KeyDown&) = default;
};
struct TextInput {
    std::string text; // UTF-8, one or more characters as the keyboard layout composed them
    friend bool operator==(const TextInput&, const TextInput&) = default;
};
struct FocusGained {
    friend bool operator==(const FocusGained&, const FocusGained&) = default;
};
struct FocusLost {
    friend bool operator==(const FocusLost&, const FocusLost&) = default;
};
// The user closed the window: sent to the top-level window, then to each
// control; the loop ends right after.
struct Close {
    friend bool operator==(const Close&, const Close&) = default;
};
// Posted by the program itself (WindowSystem::post); the meaning of code and
// param is the receiver's.
struct UserMessage {
    std::uint32_t code = 0;
    std::uint64_t param = 0;
    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

using Message = std::variant<Paint, Timer, MouseMove, ButtonDown, ButtonUp, KeyDown, TextInput,
                             FocusGained, FocusLost, Close, UserMessage>;

using WindowProcedure = std::function<void(WindowId, const Message&)>;

// One line for logs and test failures: "ButtonDown(Left 10.5,20)".
std::string describe(const Message& message);

} // namespace ui
