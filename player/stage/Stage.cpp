// Frame ticks and the order of scripts.
//
// One frame tick, in this order:
//   1. Every clip that is on the display list when the tick begins and is
//      playing advances one frame (the last frame wraps to frame 1). Clips
//      are visited parent before children, children in depth order (the
//      order they draw in), the children of buttons included. A clip placed
//      or attached during the tick is not advanced in it: it shows its
//      frame 1 first. A clip removed before its turn is skipped.
//   2. Entering a frame (by this step or by a jump) applies the frame's
//      removals and placements at once and queues its scripts, in stored
//      order. A clip created on entering a frame queues its own frame 1
//      scripts after the scripts of the frame that created it.
//   3. The queued scripts run one at a time, in queue order. Scripts that a
//      running script sets off (the target frame of a jump, the first frame
//      of an attached clip) run right after it, before anything queued
//      earlier, so the target frame's `stop` has the last word. The script
//      of a clip that has been removed does not run; a running script whose
//      clip is removed runs to its end.
//   4. All of this ends before the frame is drawn. A button handler runs
//      the same way between ticks: the handler, then what it set off.
// The action budget is shared by all scripts of one tick (or one pointer
// event), so a chain of scripts that keep jumping into each other ends with
// an error instead of a hang; the movie goes on with the next tick.

#include "player/stage/Stage.h"

#include "player/avm/Convert.h"
#include "player/avm/TargetPath.h"
#include "player/stage/HitTest.h"

#include <cmath>

namespace stage {

using movie::Bounds;
using movie::Point;

Stage::Stage(std::shared_ptr<const movie::Movie> movie, uint64_t seed)
    : m_movie(std::move(movie)), m_reports(*memory()),
      m_display(m_movie->main_timeline(), *memory()), m_scripts(m_display, m_reports),
      m_pointer(*m_movie, m_display), m_fields(m_display, *this, m_reports), m_keyboard(m_display),
      m_timelines(*m_movie, m_display, m_scripts, m_fields), m_random_state(seed) {
    m_scripts.renew_budget();
    // The caret blinks about twice a second: half a second on, half off.
    m_fields.set_blink_ticks(static_cast<uint64_t>(std::lround(m_movie->frame_rate() / 2)));
    m_timelines.jump_to(m_display.root(), 1);
    run_scripts();
}

Stage::~Stage() = default;

void Stage::frame_tick() {
    ++m_ticks;
    m_scripts.renew_budget();
    std::vector<uint32_t>& clips = m_tick_clips;
    std::vector<const Instance*>& pending = m_tick_pending;
    clips.clear();
    pending.assign(1, &m_display.root());
    while (!pending.empty()) {
        const Instance* i = pending.back();
        pending.pop_back();
        if (i->kind == InstanceKind::Clip)
            clips.push_back(i->id);
        for (auto it = i->children.rbegin(); it != i->children.rend(); ++it)
            pending.push_back(it->second.get());
    }
    for (uint32_t id : clips)
        if (Instance* clip = lookup(id))
            m_timelines.advance(*clip);
    run_scripts();
    m_fields.set_time(m_ticks);
    m_fields.refresh();
    m_pointer.drag();
    refresh_hover();
}

void Stage::run_script(const swf::ActionList& actions, avm::ClipRef clip) {
    m_scripts.renew_budget();
    m_scripts.queue(ScriptJob{clip.id, &actions, 0, 0});
    run_scripts();
    m_fields.refresh();
}

void Stage::run_scripts() {
    m_scripts.run(*this, m_ticks);
    m_display.report_refusals(m_reports);
    m_display.release_removed();
}

void Stage::pointer_move(Point stage_point) {
    m_pointer.move_to(stage_point);
    m_pointer.drag();
    m_fields.drag_to(stage_point);
    refresh_hover();
}

void Stage::pointer_press(int clicks, Extend extend) {
    const Instance* target = m_pointer.press();
    m_keyboard.pointer_pressed();
    m_fields.press_on(target, m_pointer.position(), clicks, extend);
    refresh_hover();
    if (Instance* button = lookup(m_pointer.pressed()))
        run_button_handlers(*button, swf::ButtonCondAction::kOverUpToOverDown);
}

void Stage::pointer_release() {
    m_fields.release();
    take_steps(m_pointer.release());
    refresh_hover();
}

void Stage::pointer_middle_press() {
    m_fields.paste_primary(interactive_at(*m_movie, m_display.root(), m_pointer.position()),
                           m_pointer.position());
}

void Stage::press_key(EditKey key) {
    if (key == EditKey::Tab || key == EditKey::BackTab) {
        const Instance* current = m_keyboard.button();
        if (!current)
            current = m_fields.focused();
        const Instance* next = m_keyboard.step(current, key == EditKey::Tab);
        const bool to_button = next && next->kind == InstanceKind::Button;
        m_keyboard.set_button(to_button ? next : nullptr);
        m_fields.focus_by_key(to_button ? nullptr : next);
        return;
    }
    if (const Instance* button = m_keyboard.button();
        button && (key == EditKey::Enter || key == EditKey::Space)) {
        press_by_key(button->id);
        return;
    }
    m_fields.press_key(key);
}

void Stage::press_by_key(uint32_t id) {
    using C = swf::ButtonCondAction;
    m_timelines.set_button_state(id, ButtonState::Down);
    if (Instance* button = lookup(id))
        run_button_handlers(*button, C::kOverUpToOverDown);
    // The press's handler may have taken the button away.
    if (Instance* button = lookup(id)) {
        m_timelines.set_button_state(id, ButtonState::Up);
        run_button_handlers(*button, C::kOverDownToOverUp);
    }
    // The pointer's own hover shows again where it is.
    refresh_hover();
}

std::optional<Bounds> Stage::focus_ring() const {
    if (!m_keyboard.ring_shown())
        return std::nullopt;
    const Instance* focused = m_keyboard.button();
    if (!focused)
        focused = m_fields.focused();
    if (!focused)
        return std::nullopt;
    return stage::stage_bounds(*focused);
}

void Stage::refresh_hover() {
    const std::vector<ButtonStep> steps = m_pointer.hover();
    // The hit tests walk the movie's trees of clips: each character they
    // looked at counts as an action of the tick or event.
    const HitWork work = m_pointer.take_hit_work();
    m_scripts.charge(work.tests);
    if (work.cut > 0 && m_pointer.first_cut())
        m_reports.add({"button " + std::to_string(work.cut_button),
                       "a hit area holds more than the " + std::to_string(kMaxHitTests) +
                           " shapes a hit test looks at: the rest of it takes no pointer"});
    take_steps(steps);
    m_display.release_removed();
}

void Stage::take_steps(const std::vector<ButtonStep>& steps) {
    for (const ButtonStep& step : steps) {
        if (step.kind == ButtonStep::Kind::ShowState)
            m_timelines.set_button_state(step.button, step.state);
        else if (Instance* button = lookup(step.button))
            run_button_handlers(*button, step.condition);
    }
}

void Stage::run_button_handlers(Instance& button, uint16_t condition) {
    Instance* holder = button.parent;
    while (holder && holder->kind != InstanceKind::Clip)
        holder = holder->parent;
    if (!holder)
        return;
    m_scripts.renew_budget();
    for (const swf::ButtonCondAction& action : button.character->button->actions)
        if (action.conditions & condition)
            m_scripts.queue(ScriptJob{holder->id, &action.actions, 0, button.character->id});
    run_scripts();
    // A handler may have written the focused field's variable ("wrong number").
    m_fields.refresh();
}

int Stage::random(int bound) {
    if (bound < 1)
        return 0;
    // splitmix64: small, fast, and the same on every machine for a seed.
    uint64_t z = (m_random_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<uint64_t>(bound));
}

void Stage::trace(std::string_view text) {
    m_reports.add({"trace", std::string(text), ScriptError::Kind::Trace});
}

double Stage::time_ms() {
    return static_cast<double>(m_ticks) * 1000.0 / m_movie->frame_rate();
}

std::optional<avm::ClipRef> Stage::parent(avm::ClipRef clip) {
    Instance* i = lookup(clip.id);
    if (!i || !i->parent)
        return std::nullopt;
    return avm::ClipRef{i->parent->id};
}

std::string Stage::target_path(avm::ClipRef clip) {
    const Instance* i = lookup(clip.id);
    if (!i)
        return "";
    if (!i->parent)
        return "/";
    std::string path;
    for (; i->parent; i = i->parent)
        path = "/" + i->name + path;
    return path;
}

const Instance* Stage::find(std::string_view path) {
    auto clip = avm::resolve_target(*this, root(), path);
    return clip ? lookup(clip->id) : nullptr;
}

avm::Value Stage::read(std::string_view path) {
    if (path == "_root" || path == "_level0" || path == "/")
        return avm::Value(root());
    avm::VariablePath vp = avm::split_variable_path(path);
    if (!vp.has_target)
        return get_member(root(), vp.name);
    auto clip = avm::resolve_target(*this, root(), vp.target);
    if (!clip)
        return avm::Value();
    return get_member(*clip, vp.name);
}

std::vector<const swf::ActionList*> Stage::frame_scripts(avm::ClipRef clip,
                                                         const avm::Value& frame) {
    Instance* i = lookup(clip.id);
    if (!i || !i->timeline)
        return {};
    int n = frame.is_string() ? i->timeline->frame_of_label(frame.as_string()) : 0;
    if (n == 0) {
        double f = avm::to_number(frame);
        n = f >= 1 && f <= i->timeline->frame_count() ? static_cast<int>(f) : 0;
    }
    if (n == 0)
        return {};
    return i->timeline->frames[static_cast<std::size_t>(n - 1)].scripts;
}

} // namespace stage
