// The pointer and the keyboard: hit testing, button states and handlers,
// the focus of input fields and their editing.
//
// Only buttons and input fields take the pointer; shapes, texts and clips
// without buttons (the crosshair) let it through to what lies beneath. A
// button's hit area is its hit-state records, tested against the decoded
// geometry (shapes, morph shapes at ratio 0, a static text's glyph
// outlines) or the stored bounds (text fields).
// A handler on release runs only when the press fell on the same button
// and the release does too (the format's OverDownToOverUp); the other
// transitions (roll over and out, press, drag out and back, release
// outside) run their handlers as the pointer makes them. Menu tracking
// (IdleToOverDown, OverDownToIdle) is not modelled: no button here asks.

#include "player/avm/Convert.h"
#include "player/avm/TargetPath.h"
#include "player/movie/TextLine.h"
#include "player/stage/Stage.h"

namespace stage {

namespace {

constexpr int kMaxHitNesting = 8;
// A field's text goes into its variable, and scripts must be able to read
// it back.
static_assert(kMaxFieldBytes <= avm::kMaxTextBytes);

const movie::Character* record_character(const movie::Movie& movie, const swf::ButtonRecord& r) {
    return movie.find(r.character_id);
}

const swf::Glyph* font_glyph(const movie::Character* font, uint32_t index) {
    if (!font)
        return nullptr;
    const std::vector<swf::Glyph>* glyphs = font->font    ? &font->font->glyphs
                                            : font->font2 ? &font->font2->glyphs
                                                          : nullptr;
    if (!glyphs || index >= glyphs->size())
        return nullptr;
    return &(*glyphs)[index];
}

// A static text takes the pointer where its glyphs are drawn, not across
// its stored box, which reaches further to the right than the glyphs.
bool static_text_hit(const movie::Movie& movie, const swf::DefineText& text, Point local) {
    if (!from_swf(text.bounds).contains(local))
        return false;
    auto inverse = from_swf(text.matrix).inverse();
    if (!inverse)
        return false;
    const Point p = inverse->apply(local);
    bool hit = false;
    movie::walk_text_line(text, [&](const movie::PlacedGlyph& g) {
        const movie::Character* font = movie.find(g.font_id);
        if (hit || !font || font->kind != movie::CharacterKind::Font || g.scale <= 0)
            return;
        if (const swf::Glyph* glyph = font_glyph(font, g.index))
            hit = movie::contains(movie::decode_glyph(*glyph),
                                  movie::Point{(p.x - g.x) / g.scale, (p.y - g.y) / g.scale});
    });
    return hit;
}

} // namespace

bool Stage::character_hit(const movie::Character& c, Point local, uint16_t ratio,
                          int nesting) const {
    switch (c.kind) {
    case movie::CharacterKind::Shape:
        return movie::contains(*c.geometry, movie::Point{local.x, local.y});
    case movie::CharacterKind::MorphShape:
        return movie::contains(movie::decode_morph(*c.morph, ratio),
                               movie::Point{local.x, local.y});
    case movie::CharacterKind::StaticText:
        return static_text_hit(*m_movie, *c.text, local);
    case movie::CharacterKind::EditText:
        return from_swf(c.edit_text->bounds).contains(local);
    case movie::CharacterKind::Sprite: {
        if (nesting >= kMaxHitNesting)
            return false;
        // A clip in a hit state counts with what its first frame shows.
        const movie::Timeline& timeline = m_movie->timeline(c.timeline);
        for (const movie::DisplayOp& op : timeline.frames.front().ops) {
            const auto* const* place = std::get_if<const swf::PlaceObject2*>(&op);
            if (!place || (*place)->move || !(*place)->character_id)
                continue;
            const movie::Character* inner = m_movie->find(*(*place)->character_id);
            Matrix m = (*place)->matrix ? from_swf(*(*place)->matrix) : Matrix{};
            auto inverse = m.inverse();
            if (inner && inverse &&
                character_hit(*inner, inverse->apply(local), (*place)->ratio.value_or(0),
                              nesting + 1))
                return true;
        }
        return false;
    }
    case movie::CharacterKind::Button:
    case movie::CharacterKind::Font:
        return false;
    }
    return false;
}

bool Stage::button_hit(const Instance& button, Point stage_point) const {
    const Matrix button_matrix = full_matrix(button);
    for (const swf::ButtonRecord& r : button.character->button->records) {
        if (!(r.states & swf::ButtonRecord::kHit))
            continue;
        const movie::Character* c = record_character(*m_movie, r);
        auto inverse = (button_matrix * from_swf(r.matrix)).inverse();
        if (c && inverse && character_hit(*c, inverse->apply(stage_point), 0, 0))
            return true;
    }
    return false;
}

// The topmost button or input field under the point, in draw order.
Instance* Stage::interactive_at(Point p) {
    // Depth-first from the top: the last child drawn is tested first.
    struct Frame {
        Instance* clip;
        std::map<int32_t, std::unique_ptr<Instance>>::reverse_iterator next;
    };
    std::vector<Frame> stack{{m_root.get(), m_root->children.rbegin()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.clip->children.rend()) {
            stack.pop_back();
            continue;
        }
        Instance* i = (top.next++)->second.get();
        if (!i->visible)
            continue;
        if (i->kind == InstanceKind::Button) {
            if (button_hit(*i, p))
                return i;
        } else if (i->kind == InstanceKind::Clip) {
            stack.push_back({i, i->children.rbegin()});
        } else if (i->is_input_field()) {
            auto inverse = full_matrix(*i).inverse();
            if (inverse && from_swf(i->edit_text()->bounds).contains(inverse->apply(p)))
                return i;
        }
    }
    return nullptr;
}

void Stage::refresh_hover() {
    Instance* under = interactive_at(m_pointer);
    const uint32_t hover = under && under->kind == InstanceKind::Button ? under->id : 0;
    const uint32_t before = m_hover;
    m_hover = hover;
    auto state_of = [&](uint32_t id) {
        if (m_pressed)
            return id == m_pressed && id == m_hover ? ButtonState::Down : ButtonState::Up;
        return id == m_hover && !m_mouse_down ? ButtonState::Over : ButtonState::Up;
    };
    for (uint32_t id : {before, m_hover, m_pressed})
        if (id)
            set_button_state(id, state_of(id));
    // The pointer crossing a button's edge is a transition of its own.
    using C = swf::ButtonCondAction;
    auto fire = [this](uint32_t id, uint16_t condition) {
        if (Instance* button = lookup(id))
            run_button_handlers(*button, condition);
    };
    if (before != hover) {
        if (m_pressed) {
            if (before == m_pressed)
                fire(m_pressed, C::kOverDownToOutDown);
            if (hover == m_pressed)
                fire(m_pressed, C::kOutDownToOverDown);
        } else if (!m_mouse_down) {
            if (before)
                fire(before, C::kOverUpToIdle);
            if (hover)
                fire(hover, C::kIdleToOverUp);
        }
    }
    m_graveyard.clear();
}

void Stage::pointer_move(Point p) {
    m_pointer = p;
    update_drag();
    refresh_hover();
}

void Stage::run_button_handlers(Instance& button, uint16_t condition) {
    Instance* holder = button.parent;
    while (holder && holder->kind != InstanceKind::Clip)
        holder = holder->parent;
    if (!holder)
        return;
    m_budget.remaining = avm::kActionsPerTick;
    for (const swf::ButtonCondAction& action : button.character->button->actions)
        if (action.conditions & condition)
            queue(Job{holder->id, &action.actions, 0, button.character->id});
    run_jobs();
}

void Stage::pointer_press() {
    m_mouse_down = true;
    Instance* target = interactive_at(m_pointer);
    // A click into an input field focuses it and a click on nothing takes
    // the focus away; a button leaves it where it is, so typing goes on in
    // the field after the confirm button refused its text.
    if (!target || target->is_input_field())
        m_focus = target ? target->id : 0;
    if (Instance* field = lookup(m_focus)) {
        synced_focus();
        field->field.move_end();
    }
    m_pressed = target && target->kind == InstanceKind::Button ? target->id : 0;
    refresh_hover();
    if (Instance* button = lookup(m_pressed))
        run_button_handlers(*button, swf::ButtonCondAction::kOverUpToOverDown);
}

void Stage::pointer_release() {
    m_mouse_down = false;
    const uint32_t pressed = std::exchange(m_pressed, 0);
    Instance* button = lookup(pressed);
    const bool over = button && button_hit(*button, m_pointer);
    if (button)
        set_button_state(pressed, over ? ButtonState::Over : ButtonState::Up);
    if (button)
        run_button_handlers(*button, over ? swf::ButtonCondAction::kOverDownToOverUp
                                          : swf::ButtonCondAction::kOutDownToIdle);
    refresh_hover();
}

avm::Value Stage::field_value(const Instance& field) {
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return avm::Value();
    avm::VariablePath vp = avm::split_variable_path(variable);
    auto clip = vp.has_target
                    ? avm::resolve_target(*this, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    if (!clip)
        return avm::Value();
    return get_member(*clip, vp.name);
}

void Stage::store_field(Instance& field) {
    const std::string& variable = field.edit_text()->variable;
    if (variable.empty() || !field.parent)
        return;
    avm::VariablePath vp = avm::split_variable_path(variable);
    auto clip = vp.has_target
                    ? avm::resolve_target(*this, avm::ClipRef{field.parent->id}, vp.target)
                    : std::optional(avm::ClipRef{field.parent->id});
    if (clip)
        (void)set_member(*clip, vp.name, avm::Value(field.field.text()));
}

std::string Stage::field_text(const Instance& field) {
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

void Stage::report_left_out(const Instance& field, std::size_t bytes) {
    if (bytes == 0)
        return;
    std::string where = "field " + std::to_string(field.character->id);
    if (field.parent)
        where += " on " + dotted_path(*field.parent);
    report({where, "a field holds at most " + std::to_string(kMaxFieldBytes) +
                       " bytes of text: " + std::to_string(bytes) + " bytes were left out"});
}

const Instance* Stage::focused_field() const {
    return lookup(m_focus);
}

// The focused field's buffer, brought up to date with its variable first:
// a script may have written it since the last edit ("wrong number").
EditBuffer* Stage::synced_focus() {
    Instance* field = lookup(m_focus);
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

void Stage::type_text(std::string_view utf8) {
    EditBuffer* buffer = synced_focus();
    if (!buffer)
        return;
    std::string clean = clean_single_line(utf8);
    if (clean.empty())
        return;
    Instance& field = *lookup(m_focus);
    report_left_out(field, buffer->insert(clean));
    store_field(field);
}

void Stage::press_key(EditKey key) {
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
            report_left_out(*lookup(m_focus), buffer->insert(m_clipboard));
            edited = true;
        }
        break;
    case EditKey::Enter: // one-line fields: no line breaks; the movie acts on buttons only
    case EditKey::Tab:
    case EditKey::Escape:
        break;
    }
    if (edited)
        store_field(*lookup(m_focus));
}

} // namespace stage
