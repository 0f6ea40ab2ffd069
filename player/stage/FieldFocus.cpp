#include "player/stage/FieldFocus.h"

#include "player/avm/Convert.h"
#include "player/avm/Interpreter.h"
#include "player/avm/TargetPath.h"

namespace stage {

// A field's text goes into its variable, and scripts must be able to read
// it back.
static_assert(kMaxFieldBytes <= avm::kMaxTextBytes);

void FieldFocus::press_on(const Instance* target) {
    // A click into an input field focuses it and a click on nothing takes
    // the focus away; a button leaves it where it is, so typing goes on in
    // the field after the confirm button refused its text.
    if (!target || target->is_input_field())
        m_focus = target ? target->id : 0;
    if (Instance* field = m_display.lookup(m_focus)) {
        synced_focus();
        field->field.move_end();
    }
}

void FieldFocus::init_field(Instance& field) {
    const swf::DefineEditText& def = *field.edit_text();
    report_left_out(field, field.field.set_text(clean_single_line(def.initial_text.value_or(""))));
    if (!def.variable.empty() && def.initial_text && field_value(field).is_undefined())
        store_field(field);
}

avm::Value FieldFocus::field_value(const Instance& field) {
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return avm::Value();
    avm::VariablePath vp = avm::split_variable_path(variable);
    auto clip = vp.has_target
                    ? avm::resolve_target(m_host, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    if (!clip)
        return avm::Value();
    return m_host.get_member(*clip, vp.name);
}

void FieldFocus::store_field(Instance& field) {
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return;
    avm::VariablePath vp = avm::split_variable_path(variable);
    auto clip = vp.has_target
                    ? avm::resolve_target(m_host, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    if (clip)
        (void)m_host.set_member(*clip, vp.name, avm::Value(field.field.text()));
}

std::string FieldFocus::shown_text(const Instance& field) {
    if (field.kind != InstanceKind::EditText)
        return {};
    if (field.edit_text()->variable.empty())
        return field.field.text();
    // A field shows no more than it could hold while edited; the script
    // that made a longer text was already told when it made it.
    std::string text = avm::display_text(field_value(field));
    text.resize(fitting_prefix(text, kMaxFieldBytes));
    return text;
}

void FieldFocus::report_left_out(const Instance& field, std::size_t bytes) {
    if (bytes == 0)
        return;
    std::string where = "field " + std::to_string(field.character->id);
    if (field.parent)
        where += " on " + dotted_path(*field.parent);
    m_reports.add({where, "a field holds at most " + std::to_string(kMaxFieldBytes) +
                              " bytes of text: " + std::to_string(bytes) + " bytes were left out"});
}

// The focused field's buffer, brought up to date with its variable first:
// a script may have written it since the last edit ("wrong number").
EditBuffer* FieldFocus::synced_focus() {
    Instance* field = m_display.lookup(m_focus);
    if (!field)
        return nullptr;
    if (!field->edit_text()->variable.empty()) {
        const avm::Value value = field_value(*field);
        if (value.is_string() ? value.as_string() != field->field.text()
                              : avm::display_text(value) != field->field.text())
            report_left_out(*field,
                            field->field.set_text(clean_single_line(avm::display_text(value))));
    }
    return &field->field;
}

void FieldFocus::type_text(std::string_view utf8) {
    EditBuffer* buffer = synced_focus();
    if (!buffer)
        return;
    std::string clean = clean_single_line(utf8);
    if (clean.empty())
        return;
    Instance& field = *m_display.lookup(m_focus);
    report_left_out(field, buffer->insert(clean));
    store_field(field);
}

void FieldFocus::press_key(EditKey key) {
    EditBuffer* buffer = synced_focus();
    if (!buffer)
        return;
    bool edited = false;
    switch (key) {
    case EditKey::Backspace:
        buffer->erase_backward(), edited = true;
        break;
    case EditKey::Delete:
        buffer->erase_forward(), edited = true;
        break;
    case EditKey::Left:
        buffer->move_left();
        break;
    case EditKey::Right:
        buffer->move_right();
        break;
    case EditKey::Home:
        buffer->move_home();
        break;
    case EditKey::End:
        buffer->move_end();
        break;
    case EditKey::SelectAll:
        buffer->select_all();
        break;
    case EditKey::Copy:
        if (buffer->has_selection())
            m_clipboard = buffer->selected_text();
        break;
    case EditKey::Cut:
        if (buffer->has_selection()) {
            m_clipboard = buffer->selected_text();
            buffer->erase_backward();
            edited = true;
        }
        break;
    case EditKey::Paste:
        if (!m_clipboard.empty()) {
            report_left_out(*m_display.lookup(m_focus), buffer->insert(m_clipboard));
            edited = true;
        }
        break;
    case EditKey::Enter: // one-line fields: no line breaks; the movie acts on buttons only
    case EditKey::Tab:
    case EditKey::Escape:
        break;
    }
    if (edited)
        store_field(*m_display.lookup(m_focus));
}

} // namespace stage
