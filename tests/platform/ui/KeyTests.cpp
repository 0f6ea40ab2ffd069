/*
 * Checks the conversion between key names and KeyPress values in both directions. Tables of names
 * with their presses go through parse_key_name and back through key_name, so a spelling belongs
 * there only if it is the one key_name writes. Other accepted spellings are only parsed, and bad
 * names must give an error.
 */
#include "platform/ui/Key.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ui_keys, EveryNameRoundTrips) {
    const std::vector<std::pair<std::string, KeyPress>> cases{
        {"Backspace", {Key::Backspace}}, {"Delete", {Key::Delete}}, {"Left", {Key::Left}},
        {"Right", {Key::Right}},         {"Home", {Key::Home}},     {"End", {Key::End}},
        {"Enter", {Key::Enter}},         {"Tab", {Key::Tab}},       {"Escape", {Key::Escape}},
        {"Ctrl+A", ctrl_key('A')},       {"Ctrl+C", ctrl_key('c')}, {"Ctrl+V", ctrl_key('V')},
        {"Ctrl+X", ctrl_key('x')},       {"Ctrl+Z", ctrl_key('Z')},
    };
    for (const auto& [name, key] : cases) {
        auto parsed = parse_key_name(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(*parsed, key) << name;
        EXPECT_EQ(key_name(key), name);
    }
    // A lower-case letter is accepted but comes back as Ctrl+V, so this spelling cannot sit in the
    // round-trip table.
    EXPECT_EQ(*parse_key_name("Ctrl+v"), ctrl_key('V'));
}

TEST(ui_keys, ModifiersComeBeforeTheKeyInEitherOrder) {
    const std::vector<std::pair<std::string, KeyPress>> cases{
        {"Shift+Left", {Key::Left, 0, kShift}},
        {"Ctrl+Backspace", {Key::Backspace, 0, kCtrl}},
        {"Ctrl+Shift+Right", {Key::Right, 0, kCtrl | kShift}},
        {"Shift+Insert", {Key::Insert, 0, kShift}},
        {"Ctrl+Insert", {Key::Insert, 0, kCtrl}},
        {"Insert", {Key::Insert}},
        {"Shift+Tab", {Key::Tab, 0, kShift}},
        {"Space", {Key::Space}},
        {"F11", {Key::F11}},
        {"Ctrl+Shift+Z", {Key::CtrlLetter, 'Z', kCtrl | kShift}},
    };
    for (const auto& [name, key] : cases) {
        auto parsed = parse_key_name(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(*parsed, key) << name;
        EXPECT_EQ(key_name(key), name);
    }
    // Either order gives the same flags, yet key_name writes Ctrl first, so this one is
    // parse-only.
    EXPECT_EQ(*parse_key_name("Shift+Ctrl+Right"), (KeyPress{Key::Right, 0, kCtrl | kShift}));
    for (std::string_view bad : {"Shift+Shift+Left", "Shift+", "Alt+Left", "Shift+Ctrl+"})
        EXPECT_TRUE(parse_key_name(bad).is_error()) << bad;
}

TEST(ui_keys, UnknownNamesAreErrors) {
    // Names are case-sensitive, F1 is unknown although F11 is known, and a letter needs Ctrl:
    // Shift alone does not make it a key.
    for (std::string_view bad :
         {"", "enter", "F1", "Ctrl+", "Ctrl+1", "Ctrl+AB", "Ctrl+\xD0", "Shift+A", "Ctrl A"}) {
        auto parsed = parse_key_name(bad);
        ASSERT_TRUE(parsed.is_error()) << bad;
        EXPECT_NE(parsed.error().reason.find("unknown key name"), std::string::npos);
    }
}

} // namespace
} // namespace ui
