#pragma once

// The input field that has the focus and what the keyboard and the pointer
// do to it, and the binding of fields to their variables: a field with a
// variable shows the variable's value and stores every edit back into it,
// so the movie's scripts read what was typed and may write what the field
// shows.
//
// Editing follows the platforms' single-line edit controls: a click puts
// the caret at the nearest character boundary, a drag selects (the line
// scrolls while the pointer is beyond the box), Shift extends, a double
// click selects a word and a triple click the line, Ctrl moves and erases
// by words; the line scrolls so the caret stays in sight. The caret blinks
// on the stage's clock (frame ticks), so the same ticks show the same
// caret; it stays solid while the user types or clicks. Copy, cut and
// paste go through the window system's clipboard, and every selection is
// offered as the primary selection (X11: a middle click pastes it).

#include "platform/ui/Clipboard.h"
#include "player/avm/ScriptHost.h"
#include "player/stage/DisplayList.h"
#include "player/stage/EditBuffer.h"
#include "player/stage/Reports.h"
#include "player/stage/ShownText.h"
#include "player/stage/TextMeasure.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace stage {

enum class EditKey : uint8_t {
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Enter,
    Tab,
    Escape,
    SelectAll,
    Copy,
    Cut,
    Paste,
    // With Shift: the selection's moving end goes.
    SelectLeft,
    SelectRight,
    SelectHome,
    SelectEnd,
    // With Ctrl: by words.
    WordLeft,
    WordRight,
    SelectWordLeft,
    SelectWordRight,
    EraseWordBackward,
    EraseWordForward,
    BackTab, // Shift+Tab
    Space,   // as a key: a focused button's press (a field takes it as text)
};

class FieldFocus {
  public:
    // `host` reads and writes the variables; all three must outlive this.
    FieldFocus(const DisplayList& display, avm::ScriptHost& host, Reports& reports)
        : m_display(display), m_host(host), m_reports(reports) {}

    const Instance* focused() const { return m_display.lookup(m_focus); }

    // Where fields are measured (nothing: a click puts the caret at the
    // end and nothing scrolls) and the clipboard (nothing: one of its
    // own). Both must outlive this or be replaced first.
    void set_measure(TextMeasure* measure) { m_measure = measure; }
    void set_clipboard(ui::Clipboard* clipboard) { m_clipboard = clipboard; }
    std::string clipboard_text() { return clipboard().text(ui::Selection::Clipboard); }

    // The clock: the stage's frame tick now, and the ticks the caret
    // stays on (and then off).
    void set_time(uint64_t tick) { m_now = tick; }
    void set_blink_ticks(uint64_t ticks) { m_blink_ticks = ticks > 0 ? ticks : 1; }
    // The window is active (the caret shows only then).
    void set_window_active(bool active);
    // Whether the focused field's caret shows now.
    bool caret_shown() const;

    // The mouse button went down on `target` (nullptr: on nothing that
    // takes the pointer) at `point` (stage pixels), the `clicks`th press of
    // a double or triple click.
    void press_on(const Instance* target, movie::Point point, int clicks, Extend extend);
    // The pointer moved with the button down / the button went up.
    void drag_to(movie::Point point);
    void release() { m_dragging = false; }
    // The keyboard moved the focus to `field` (its whole text selected, as
    // the platforms' fields take a Tab) or away from the fields (nullptr).
    void focus_by_key(const Instance* field);
    // The middle button went down: the primary selection pasted at `point`
    // into the input field under it.
    void paste_primary(const Instance* target, movie::Point point);
    // After scripts ran or a frame passed: the focused field brought up to
    // date with its variable, a drag beyond the box scrolled on.
    void refresh();

    // Keyboard input for the focused field (ignored without one).
    void type_text(std::string_view utf8);
    void press_key(EditKey key);

    // A field just placed: its initial text, stored into its variable when
    // that has no value yet.
    void init_field(Instance& field);
    // The text a field shows now (its variable's value, or its own text),
    // where it is kept when it is kept as a string (ShownText.h).
    ShownText shown_text(const Instance& field);
    // The part of shown_text() a line of `characters` code points aligned
    // by `align` (0 left, 1 right, 2 centre) shows.
    ShownText shown_part(const Instance& field, std::size_t characters, uint8_t align);

  private:
    ui::Clipboard& clipboard() { return m_clipboard ? *m_clipboard : m_own_clipboard; }
    // `changed` (if given) is set when the variable had moved on.
    EditBuffer* synced_focus(bool* changed = nullptr);
    // Reports text that did not fit into `field` (nothing when none).
    void report_left_out(const Instance& field, std::size_t bytes);
    void store_field(Instance& field);
    avm::Value field_value(const Instance& field);
    // The text of the field's variable where it is one (no copy), as
    // field_value would give it; nullptr otherwise.
    const std::string* stored_text(const Instance& field);
    // Inserts `clean` as typing does: within the field's maximum length.
    void insert_text(Instance& field, std::string_view clean);
    // The byte offset of the character boundary nearest to `point`.
    std::size_t offset_at(const Instance& field, movie::Point point);
    // Scrolls the focused field to its caret, restarts the blink and offers
    // a new selection as the primary selection.
    void after_change(Instance& field);

    const DisplayList& m_display;
    avm::ScriptHost& m_host;
    Reports& m_reports;
    uint32_t m_focus = 0; // focused input field
    TextMeasure* m_measure = nullptr;
    ui::Clipboard* m_clipboard = nullptr;
    ui::MemoryClipboard m_own_clipboard;
    std::string m_offered; // the selection last offered as the primary selection
    bool m_dragging = false;
    movie::Point m_drag_point;
    bool m_window_active = true;
    uint64_t m_now = 0;
    uint64_t m_blink_since = 0;
    uint64_t m_blink_ticks = 10;
};

} // namespace stage
