// The browser's key events as the program is told them: which keys reach
// the field, which the browser keeps doing (its shortcuts, the clipboard
// events that carry copy and paste) and which it must not (Tab moving the
// focus away, Backspace editing the hidden keyboard field).

#include "platform/ui/BrowserEvents.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct Case {
    BrowserKeyEvent event;
    std::optional<KeyPress> key;
    bool prevent_default;
};

TEST(ui_browser_keys, KeysReachTheProgramOrStayWithTheBrowserAsOnTheDesktop) {
    const Case cases[] = {
        // The editing keys: the program's alone.
        {{"Backspace", "Backspace"}, KeyPress{Key::Backspace}, true},
        {{"Delete", "Delete"}, KeyPress{Key::Delete}, true},
        {{"ArrowLeft", "ArrowLeft"}, KeyPress{Key::Left}, true},
        {{"ArrowRight", "ArrowRight"}, KeyPress{Key::Right}, true},
        {{"Home", "Home"}, KeyPress{Key::Home}, true},
        {{"End", "End"}, KeyPress{Key::End}, true},
        {{"Enter", "NumpadEnter"}, KeyPress{Key::Enter}, true},
        {{"Tab", "Tab"}, KeyPress{Key::Tab}, true},
        {{"Escape", "Escape"}, KeyPress{Key::Escape}, true},
        {{"Tab", "Tab", false, false, false, true}, KeyPress{Key::Tab, 0, kShift}, true},
        // Space presses a focused button, and the field types it as a character too.
        {{" ", "Space"}, KeyPress{Key::Space}, false},
        // With their modifiers: Shift selects, Ctrl goes by words.
        {{"ArrowLeft", "ArrowLeft", false, false, false, true},
         KeyPress{Key::Left, 0, kShift},
         true},
        {{"ArrowRight", "ArrowRight", true}, KeyPress{Key::Right, 0, kCtrl}, true},
        {{"Backspace", "Backspace", true}, KeyPress{Key::Backspace, 0, kCtrl}, true},
        {{"End", "End", false, false, false, true}, KeyPress{Key::End, 0, kShift}, true},
        // Ctrl+Insert copies and Shift+Delete cuts: the clipboard event follows.
        {{"Insert", "Insert", true}, KeyPress{Key::Insert, 0, kCtrl}, false},
        {{"Delete", "Delete", false, false, false, true}, KeyPress{Key::Delete, 0, kShift}, false},
        // Shift+Insert pastes: the paste event brings the text.
        {{"Insert", "Insert", false, false, false, true}, std::nullopt, false},
        // Characters, dead keys and the rest come as the field's input.
        {{"a", "KeyA"}, std::nullopt, false},
        {{"Dead", "BracketLeft"}, std::nullopt, false},
        {{"ArrowUp", "ArrowUp"}, std::nullopt, false},
        {{"F5", "F5"}, std::nullopt, false},
        // Copy and cut: the program copies, then the browser's copy event takes the text.
        {{"c", "KeyC", true}, ctrl_key('C'), false},
        {{"x", "KeyX", true}, ctrl_key('X'), false},
        // Paste: the browser's paste event brings the clipboard's text instead.
        {{"v", "KeyV", true}, std::nullopt, false},
        {{"a", "KeyA", true}, ctrl_key('A'), true},
        // Letters by their place where the layout's letter is not a Latin one.
        {{"\xD1\x81", "KeyC", true}, ctrl_key('C'), false},
        {{"C", "KeyC", true}, ctrl_key('C'), false},
        // The command key of an Apple keyboard is Ctrl.
        {{"c", "KeyC", false, false, true}, ctrl_key('C'), false},
        // The browser's own shortcuts keep working, and the program hears them as on the desktop.
        {{"r", "KeyR", true}, ctrl_key('R'), false},
        {{"1", "Digit1", true}, std::nullopt, false},
        // Alt: the browser's (Alt+Left goes back); AltGr composes a character.
        {{"ArrowLeft", "ArrowLeft", false, true}, std::nullopt, false},
        {{"@", "KeyQ", true, true}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event.key) + " " + std::string(c.event.code) +
                     (c.event.ctrl ? " ctrl" : "") + (c.event.alt ? " alt" : "") +
                     (c.event.meta ? " meta" : "") + (c.event.shift ? " shift" : ""));
        BrowserKey const key = translate_key(c.event);
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.prevent_default, c.prevent_default);
    }
}

} // namespace
} // namespace ui
