#include "player/stage/FieldFocus.h"

#include "base/Utf8.h"
#include "player/avm/Convert.h"
#include "player/avm/Interpreter.h"
#include "player/avm/TargetPath.h"
#include "player/stage/Bounds.h"

#include <cmath>
#include <limits>

namespace stage {

using movie::Point;

// A field's text goes into its variable, and scripts must be able to read
// it back.
static_assert(kMaxFieldBytes <= avm::kMaxTextBytes);

namespace {

// The byte offset of character `index` of `text`.
std::size_t offset_of(std::string_view text, std::size_t index) {
    return base::advance_characters(text, 0, index);
}

// The point in the field's own pixels.
std::optional<Point> local_point(const Instance& field, Point point) {
    auto inverse = full_matrix(field).inverse();
    if (!inverse)
        return std::nullopt;
    return inverse->apply(point);
}

} // namespace

void FieldFocus::set_window_active(bool active) {
    if (active && !m_window_active)
        m_blink_since = m_now;
    m_window_active = active;
}

bool FieldFocus::caret_shown() const {
    if (!m_window_active || !focused())
        return false;
    return ((m_now - m_blink_since) / m_blink_ticks) % 2 == 0;
}

std::size_t FieldFocus::offset_at(const Instance& field, Point point) {
    const std::string& text = field.field.text();
    auto local = local_point(field, point);
    if (!m_measure || !local)
        return text.size();
    // Measured out to the point, wherever beyond the box it is.
    const LineLayout line = m_measure->measure_around(
        field, text, {field.field_scroll_anchor, field.field_scroll}, std::fabs(local->x));
    if (line.x.empty())
        return text.size();
    const double x = local->x + field.field_scroll;
    std::size_t best = 0;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < line.x.size(); ++i) {
        const double distance = std::fabs(line.x[i] - x);
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return offset_of_entry(line, text, best);
}

void FieldFocus::after_change(Instance& field) {
    m_blink_since = m_now;
    if (m_measure) {
        const std::string& text = field.field.text();
        const LineView view{field.field_scroll_anchor, field.field_scroll};
        // A caret beyond what the box shows goes to the edge it is beyond,
        // so the line is measured no further.
        const LineView next = scroll_into_view(
            view, m_measure->measure_around(field, text, view, 0), text, field.field.caret());
        field.field_scroll = next.scroll;
        field.field_scroll_anchor = next.anchor;
    } else {
        field.field_scroll = 0;
        field.field_scroll_anchor.reset();
    }
    // As X11 programs do, whatever is selected becomes the primary
    // selection, which a middle click elsewhere pastes.
    if (field.field.has_selection()) {
        std::string selected = field.field.selected_text();
        if (selected != m_offered) {
            clipboard().set_text(ui::Selection::Primary, selected);
            m_offered = std::move(selected);
        }
    } else {
        m_offered.clear();
    }
}

void FieldFocus::press_on(const Instance* target, Point point, int clicks, Extend extend) {
    // A click into an input field focuses it and a click on nothing takes
    // the focus away; a button leaves it where it is, so typing goes on in
    // the field after the confirm button refused its text.
    if (!target || target->is_input_field())
        m_focus = target ? target->id : 0;
    m_dragging = false;
    Instance* field = m_display.lookup(m_focus);
    if (!field || field != target)
        return;
    EditBuffer& buffer = *synced_focus();
    if (clicks >= 3) {
        buffer.select_all();
    } else if (clicks == 2) {
        buffer.select_word_at(offset_at(*field, point));
    } else {
        buffer.set_caret(offset_at(*field, point), extend);
        m_dragging = true;
        m_drag_point = point;
    }
    after_change(*field);
}

void FieldFocus::focus_by_key(const Instance* field) {
    m_focus = field && field->is_input_field() ? field->id : 0;
    m_dragging = false;
    if (Instance* focus = m_display.lookup(m_focus)) {
        synced_focus()->select_all();
        after_change(*focus);
    }
}

void FieldFocus::drag_to(Point point) {
    Instance* field = m_display.lookup(m_focus);
    if (!m_dragging || !field)
        return;
    m_drag_point = point;
    field->field.set_caret(offset_at(*field, point), Extend::Yes);
    after_change(*field);
}

void FieldFocus::paste_primary(const Instance* target, Point point) {
    if (!target || !target->is_input_field())
        return;
    m_focus = target->id;
    m_dragging = false;
    Instance& field = *m_display.lookup(m_focus);
    EditBuffer& buffer = *synced_focus();
    buffer.set_caret(offset_at(field, point));
    const std::string text = clean_paste(clipboard().text(ui::Selection::Primary));
    if (!text.empty()) {
        insert_text(field, text);
        store_field(field);
    }
    after_change(field);
}

void FieldFocus::refresh() {
    Instance* field = m_display.lookup(m_focus);
    if (!field) {
        m_dragging = false;
        return;
    }
    bool changed = false;
    synced_focus(&changed);
    // Held beyond the box, a drag goes on selecting as the line scrolls
    // under the pointer, a step each frame.
    if (m_dragging) {
        field->field.set_caret(offset_at(*field, m_drag_point), Extend::Yes);
        after_change(*field);
    } else if (changed) {
        after_change(*field);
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

const std::string* FieldFocus::stored_text(const Instance& field) {
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return nullptr;
    avm::VariablePath vp = avm::split_variable_path(variable);
    // Names with an underscore may be properties, which get_member answers.
    if (vp.name.empty() || vp.name.front() == '_')
        return nullptr;
    auto clip = vp.has_target
                    ? avm::resolve_target(m_host, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    const Instance* holder = clip ? m_display.lookup(clip->id) : nullptr;
    // A child of that name is what the name means there.
    if (!holder || child_named(*holder, vp.name))
        return nullptr;
    auto it = holder->variables.find(vp.name);
    if (it == holder->variables.end() || !it->second.is_string())
        return nullptr;
    return &it->second.as_string();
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

ShownText FieldFocus::shown_text(const Instance& field) {
    if (field.kind != InstanceKind::EditText)
        return {};
    if (field.edit_text()->variable.empty())
        return ShownText::kept(field.field.text());
    // A field shows no more than it could hold while edited; the script
    // that made a longer text was already told when it made it.
    if (const std::string* stored = stored_text(field))
        return ShownText::kept(
            std::string_view(*stored).substr(0, fitting_prefix(*stored, kMaxFieldBytes)));
    std::string text = avm::display_text(field_value(field));
    text.resize(fitting_prefix(text, kMaxFieldBytes));
    return ShownText::made(std::move(text));
}

namespace {

// The part of `text` a line aligned by `align` (0 left, 1 right, 2 centre)
// shows when no more than `characters` fit: its start, its end, or
// about its middle.
std::string_view part_shown(std::string_view text, std::size_t characters, uint8_t align) {
    if (align == 1) {
        std::size_t at = text.size();
        for (std::size_t n = 0; n < characters && at > 0; ++n)
            at = base::previous_character(text, at);
        return text.substr(at);
    }
    std::size_t from = 0;
    if (align == 2 && text.size() > characters) {
        from = base::character_start(text, text.size() / 2);
        for (std::size_t n = 0; n < characters / 2 && from > 0; ++n)
            from = base::previous_character(text, from);
    }
    return text.substr(from, base::advance_characters(text, from, characters) - from);
}

} // namespace

ShownText FieldFocus::shown_part(const Instance& field, std::size_t characters, uint8_t align) {
    if (field.kind != InstanceKind::EditText)
        return {};
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return ShownText::kept(part_shown(field.field.text(), characters, align));
    // A clip's own variable (no property, no child of that name) is read
    // where it is kept; anything else is worked out as shown_text does.
    avm::VariablePath vp = avm::split_variable_path(variable);
    auto clip = vp.has_target
                    ? avm::resolve_target(m_host, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    const Instance* holder = clip ? m_display.lookup(clip->id) : nullptr;
    if (holder && !vp.name.empty() && vp.name.front() != '_' && !child_named(*holder, vp.name)) {
        auto it = holder->variables.find(vp.name);
        if (it != holder->variables.end() && it->second.is_string()) {
            const std::string& text = it->second.as_string();
            return ShownText::kept(
                part_shown(std::string_view(text).substr(0, fitting_prefix(text, kMaxFieldBytes)),
                           characters, align));
        }
    }
    ShownText const whole = shown_text(field);
    return whole.part(part_shown(whole.view, characters, align));
}

void FieldFocus::report_left_out(const Instance& field, std::size_t bytes) {
    if (bytes == 0)
        return;
    std::string where = "field " + std::to_string(field.character->id);
    if (field.parent)
        where += " on " + report_path(*field.parent);
    m_reports.add({where, "a field holds at most " + std::to_string(kMaxFieldBytes) +
                              " bytes of text: " + std::to_string(bytes) + " bytes were left out"});
}

// The focused field's buffer, brought up to date with its variable first:
// a script may have written it since the last edit ("wrong number").
EditBuffer* FieldFocus::synced_focus(bool* changed) {
    Instance* field = m_display.lookup(m_focus);
    if (!field)
        return nullptr;
    if (const std::string* stored = stored_text(*field)) {
        // Read in place: a field at rest is looked at on every frame.
        if (*stored != field->field.text()) {
            report_left_out(*field, field->field.set_text(clean_single_line(*stored)));
            if (changed)
                *changed = true;
        }
    } else if (!field->edit_text()->variable.empty()) {
        const avm::Value value = field_value(*field);
        if (value.is_string() ? value.as_string() != field->field.text()
                              : avm::display_text(value) != field->field.text()) {
            report_left_out(*field,
                            field->field.set_text(clean_single_line(avm::display_text(value))));
            if (changed)
                *changed = true;
        }
    }
    return &field->field;
}

void FieldFocus::insert_text(Instance& field, std::string_view clean) {
    EditBuffer& buffer = field.field;
    std::string_view kept = clean;
    // The field's maximum length counts characters; what passes it is
    // dropped, as the platform's edit controls drop it.
    if (auto max = field.edit_text()->max_length) {
        const std::size_t others =
            base::count_characters(buffer.text()) - base::count_characters(buffer.selected_text());
        const std::size_t room = *max > others ? *max - others : 0;
        kept = kept.substr(0, offset_of(kept, room));
    }
    if (kept.empty() && !buffer.has_selection())
        return;
    report_left_out(field, buffer.insert(kept));
}

void FieldFocus::type_text(std::string_view utf8) {
    EditBuffer* buffer = synced_focus();
    if (!buffer)
        return;
    std::string clean = clean_single_line(utf8);
    if (clean.empty())
        return;
    Instance& field = *m_display.lookup(m_focus);
    insert_text(field, clean);
    store_field(field);
    after_change(field);
}

void FieldFocus::press_key(EditKey key) {
    EditBuffer* buffer = synced_focus();
    if (!buffer)
        return;
    Instance& field = *m_display.lookup(m_focus);
    bool edited = false;
    switch (key) {
    case EditKey::Backspace:
        buffer->erase_backward(), edited = true;
        break;
    case EditKey::Delete:
        buffer->erase_forward(), edited = true;
        break;
    case EditKey::EraseWordBackward:
        buffer->erase_word_backward(), edited = true;
        break;
    case EditKey::EraseWordForward:
        buffer->erase_word_forward(), edited = true;
        break;
    case EditKey::Left:
    case EditKey::SelectLeft:
        buffer->move_left(key == EditKey::SelectLeft ? Extend::Yes : Extend::No);
        break;
    case EditKey::Right:
    case EditKey::SelectRight:
        buffer->move_right(key == EditKey::SelectRight ? Extend::Yes : Extend::No);
        break;
    case EditKey::Home:
    case EditKey::SelectHome:
        buffer->move_home(key == EditKey::SelectHome ? Extend::Yes : Extend::No);
        break;
    case EditKey::End:
    case EditKey::SelectEnd:
        buffer->move_end(key == EditKey::SelectEnd ? Extend::Yes : Extend::No);
        break;
    case EditKey::WordLeft:
    case EditKey::SelectWordLeft:
        buffer->move_word_left(key == EditKey::SelectWordLeft ? Extend::Yes : Extend::No);
        break;
    case EditKey::WordRight:
    case EditKey::SelectWordRight:
        buffer->move_word_right(key == EditKey::SelectWordRight ? Extend::Yes : Extend::No);
        break;
    case EditKey::SelectAll:
        buffer->select_all();
        break;
    case EditKey::Copy:
        if (buffer->has_selection())
            clipboard().set_text(ui::Selection::Clipboard, buffer->selected_text());
        break;
    case EditKey::Cut:
        if (buffer->has_selection()) {
            clipboard().set_text(ui::Selection::Clipboard, buffer->selected_text());
            buffer->erase_backward();
            edited = true;
        }
        break;
    case EditKey::Paste: {
        // Line breaks end a paste (clean_paste): a one-line field takes
        // the first line, within its maximum length, as if typed.
        const std::string text = clean_paste(clipboard().text(ui::Selection::Clipboard));
        if (!text.empty()) {
            insert_text(field, text);
            edited = true;
        }
        break;
    }
    case EditKey::Enter: // one-line fields: no line breaks; the movie acts on buttons only
    case EditKey::Tab:
    case EditKey::BackTab:
    case EditKey::Space:
    case EditKey::Escape:
        break;
    }
    if (edited)
        store_field(field);
    after_change(field);
}

} // namespace stage
