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

namespace stage {

Stage::Stage(std::shared_ptr<const movie::Movie> movie, uint64_t seed)
    : m_movie(std::move(movie)), m_random_state(seed) {
    m_root = std::make_unique<Instance>();
    m_root->id = m_next_id++;
    m_root->kind = InstanceKind::Clip;
    m_root->timeline = &m_movie->main_timeline();
    m_instances[m_root->id] = m_root.get();
    m_budget.remaining = avm::kActionsPerTick;
    jump_to(*m_root, 1);
    run_jobs();
}

Stage::~Stage() = default;

Instance* Stage::lookup(uint32_t id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : it->second;
}

const Instance* Stage::instance(uint32_t id) const {
    return lookup(id);
}

void Stage::frame_tick() {
    ++m_ticks;
    m_budget.remaining = avm::kActionsPerTick;
    std::vector<uint32_t> clips;
    std::vector<const Instance*> pending{m_root.get()};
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
            advance(*clip);
    run_jobs();
    update_drag();
    refresh_hover();
}

void Stage::run_script(const swf::ActionList& actions, avm::ClipRef clip) {
    m_budget.remaining = avm::kActionsPerTick;
    queue(Job{clip.id, &actions, 0, 0});
    run_jobs();
}

void Stage::queue(Job job) {
    if (m_in_script)
        m_spawned.push_back(job);
    else
        m_queue.push_back(job);
}

void Stage::run_jobs() {
    while (!m_queue.empty()) {
        Job job = m_queue.front();
        m_queue.pop_front();
        if (!lookup(job.clip))
            continue;
        m_in_script = true;
        base::Status status =
            m_interpreter.run(*job.actions, avm::ClipRef{job.clip}, *this, m_budget);
        m_in_script = false;
        if (status.is_error())
            record_error(job, status.error());
        m_queue.insert(m_queue.begin(), m_spawned.begin(), m_spawned.end());
        m_spawned.clear();
        if (m_budget.remaining == 0) {
            if (!m_queue.empty())
                report({"frame tick " + std::to_string(m_ticks),
                        "the action budget (" + std::to_string(avm::kActionsPerTick) +
                            " actions a frame tick) ran out: " + std::to_string(m_queue.size()) +
                            (m_queue.size() == 1 ? " queued script was" : " queued scripts were") +
                            " dropped"});
            m_queue.clear();
        }
    }
    report_refusals();
    m_graveyard.clear();
}

void Stage::refuse(Refusals& refusals, const Instance& parent) {
    if (refusals.count++ == 0)
        refusals.first_parent = dotted_path(parent);
}

void Stage::report_refusals() {
    auto say = [this](Refusals& r, const std::string& limit) {
        if (r.count == 0)
            return;
        report({std::exchange(r.first_parent, {}),
                limit + ": " + std::to_string(r.count) +
                    (r.count == 1 ? " placement was" : " placements were") + " refused"});
        r.count = 0;
    };
    say(m_too_deep, "clips nest deeper than " + std::to_string(kMaxNesting) + " levels");
    say(m_list_full, "the display list is full (" + std::to_string(kMaxInstances) + " objects)");
}

void Stage::record_error(const Job& job, const base::Error& error) {
    std::string where;
    if (job.frame > 0)
        where = "frame " + std::to_string(job.frame);
    else if (job.button_id > 0)
        where = "button " + std::to_string(job.button_id);
    else
        where = "script";
    if (const Instance* clip = lookup(job.clip))
        where += (job.frame > 0 ? " of " : " on ") + dotted_path(*clip);
    report({where, error.reason + " (action " + std::to_string(error.offset) + ")"});
}

void Stage::report(ScriptError report) {
    if (m_errors.size() < kMaxPendingReports)
        m_errors.push_back(std::move(report));
    else
        ++m_dropped_reports;
}

std::vector<ScriptError> Stage::take_errors() {
    std::vector<ScriptError> out = std::exchange(m_errors, {});
    if (m_dropped_reports > 0)
        out.push_back({"player", std::to_string(std::exchange(m_dropped_reports, 0)) +
                                     " more reports were dropped"});
    return out;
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
    report({"trace", std::string(text), ScriptError::Kind::Trace});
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

std::string Stage::dotted_path(const Instance& instance) const {
    if (!instance.parent)
        return "_root";
    return dotted_path(*instance.parent) + "." + instance.name;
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
