#pragma once

// The input field that has the focus and what the keyboard does to it,
// and the binding of fields to their variables: a field with a variable
// shows the variable's value and stores every edit back into it, so the
// movie's scripts read what was typed and may write what the field shows.

#include "player/avm/ScriptHost.h"
#include "player/stage/DisplayList.h"
#include "player/stage/Reports.h"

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
    Paste
};

class FieldFocus {
  public:
    // `host` reads and writes the variables; all three must outlive this.
    FieldFocus(const DisplayList& display, avm::ScriptHost& host, Reports& reports)
        : m_display(display), m_host(host), m_reports(reports) {}

    const Instance* focused() const { return m_display.lookup(m_focus); }
    const std::string& clipboard() const { return m_clipboard; }

    // A press fell on `target` (nullptr: on nothing that takes the pointer).
    void press_on(const Instance* target);
    // Keyboard input for the focused field (ignored without one).
    void type_text(std::string_view utf8);
    void press_key(EditKey key);

    // A field just placed: its initial text, stored into its variable when
    // that has no value yet.
    void init_field(Instance& field);
    // The text a field shows now (its variable's value, or its own text).
    std::string shown_text(const Instance& field);

  private:
    EditBuffer* synced_focus();
    // Reports text that did not fit into `field` (nothing when none).
    void report_left_out(const Instance& field, std::size_t bytes);
    void store_field(Instance& field);
    avm::Value field_value(const Instance& field);

    const DisplayList& m_display;
    avm::ScriptHost& m_host;
    Reports& m_reports;
    uint32_t m_focus = 0; // focused input field
    std::string m_clipboard;
};

} // namespace stage
