// Timelines: entering frames by step or jump, and bringing a clip's
// display list in line with what its timeline says.
//
// A step applies the entered frame's removals and placements to the
// current placements. A jump (and the wrap from the last frame to the
// first) rebuilds what the timeline says at the target frame from frame 1
// on. Either way the result is reconciled with the display list: an
// instance whose depth the timeline still fills with the same placement
// stays, with its own frame, variables and whatever scripts set on it. The
// same placement means the same character and, for clips, buttons and text
// fields, the same ratio: the format writes there the frame that created
// the instance, so a different ratio at a depth is a different instance.

#include "player/stage/Timelines.h"

#include "player/avm/Convert.h"

#include <algorithm>
#include <set>

namespace stage {

using movie::from_swf;

namespace {

constexpr std::size_t kCreateCost = 60;

bool ratio_is_identity(InstanceKind kind) {
    return kind == InstanceKind::Clip || kind == InstanceKind::Button ||
           kind == InstanceKind::EditText;
}

void apply_op(std::map<uint16_t, Slot>& slots, const movie::DisplayOp& op,
              std::set<uint16_t>* removed) {
    if (const auto* const* remove = std::get_if<const swf::RemoveObject2*>(&op)) {
        slots.erase((*remove)->depth);
        if (removed)
            removed->insert((*remove)->depth);
        return;
    }
    const swf::PlaceObject2& place = **std::get_if<const swf::PlaceObject2*>(&op);
    if (!place.move) {
        Slot slot;
        slot.character_id = *place.character_id; // the loader checked it is there
        if (place.matrix)
            slot.matrix = from_swf(*place.matrix);
        if (place.color_transform)
            slot.color = from_swf(*place.color_transform);
        slot.ratio = place.ratio;
        slot.name = place.name.value_or("");
        slot.fresh = removed && removed->contains(place.depth);
        slots[place.depth] = std::move(slot);
        return;
    }
    auto it = slots.find(place.depth);
    if (it == slots.end())
        return; // moving an empty depth does nothing
    Slot& slot = it->second;
    if (place.character_id)
        slot.character_id = *place.character_id;
    if (place.matrix)
        slot.matrix = from_swf(*place.matrix);
    if (place.color_transform)
        slot.color = from_swf(*place.color_transform);
    if (place.ratio)
        slot.ratio = place.ratio;
    if (place.name)
        slot.name = *place.name;
}

std::map<uint16_t, Slot> slots_at(const movie::Timeline& timeline, int frame) {
    std::map<uint16_t, Slot> slots;
    for (int f = 0; f < frame; ++f)
        for (const movie::DisplayOp& op : timeline.frames[static_cast<std::size_t>(f)].ops)
            apply_op(slots, op, nullptr);
    return slots;
}

} // namespace

void Timelines::apply_slot(Instance& i, const Slot& slot) {
    i.placement = slot;
    i.placement.fresh = false;
    if (!i.script_transformed)
        set_timeline_matrix(i, slot.matrix);
    if (!i.script_colored)
        i.color = slot.color;
    if (i.kind == InstanceKind::MorphShape)
        i.ratio = slot.ratio.value_or(0);
    // A name from the movie itself is as long as the movie allows.
    (void)m_display.rename(i, slot.name);
}

Instance* Timelines::create_child(Instance& parent, int32_t key, const Slot& slot,
                                  bool from_timeline) {
    const movie::Character* character = m_movie.find(slot.character_id);
    VERIFY(character);
    // A new instance is measured at about sixty plain actions' work.
    m_scripts.charge_script_work(kCreateCost);
    Instance* i = m_display.insert(parent, key, *character, from_timeline);
    if (!i)
        return nullptr;
    apply_slot(*i, slot);
    switch (i->kind) {
    case InstanceKind::Clip:
        i->timeline = &m_movie.timeline(character->timeline);
        jump_to(*i, 1);
        break;
    case InstanceKind::Button:
        refresh_button(*i);
        break;
    case InstanceKind::EditText:
        m_fields.init_field(*i);
        break;
    default:
        break;
    }
    return i;
}

void Timelines::queue_frame_scripts(Instance& clip) {
    const movie::Frame& frame = clip.timeline->frames[static_cast<std::size_t>(clip.frame - 1)];
    for (const swf::ActionList* script : frame.scripts)
        m_scripts.queue(ScriptJob{clip.id, script, clip.frame, 0});
}

void Timelines::reconcile(Instance& clip, const std::map<uint16_t, Slot>& desired) {
    std::vector<Instance*> gone;
    for (auto& [key, child] : clip.children)
        if (child->from_timeline &&
            !desired.contains(static_cast<uint16_t>(key - kTimelineDepthOffset)))
            gone.push_back(child.get());
    for (Instance* i : gone)
        m_display.remove(*i);

    for (const auto& [depth, slot] : desired) {
        const int32_t key = static_cast<int32_t>(depth) + kTimelineDepthOffset;
        auto it = clip.children.find(key);
        Instance* current = it == clip.children.end() ? nullptr : it->second.get();
        const bool same =
            current && !slot.fresh && current->character->id == slot.character_id &&
            (!ratio_is_identity(current->kind) || current->placement.ratio == slot.ratio);
        if (same)
            apply_slot(*current, slot);
        else
            create_child(clip, key, slot, true);
    }
}

void Timelines::step_to(Instance& clip, int frame) {
    // Reconciling looks at every child: a script that steps a clip holding
    // thousands of attached clips back and forth pays for them.
    m_scripts.charge(clip.children.size() +
                     clip.timeline->frames[static_cast<std::size_t>(frame - 1)].ops.size());
    std::map<uint16_t, Slot> slots;
    for (const auto& [key, child] : clip.children)
        if (child->from_timeline)
            slots[static_cast<uint16_t>(key - kTimelineDepthOffset)] = child->placement;
    std::set<uint16_t> removed;
    for (const movie::DisplayOp& op :
         clip.timeline->frames[static_cast<std::size_t>(frame - 1)].ops)
        apply_op(slots, op, &removed);
    clip.frame = frame;
    queue_frame_scripts(clip);
    reconcile(clip, slots);
}

void Timelines::jump_to(Instance& clip, int frame) {
    // Rebuilding from frame 1 is work a script can ask for again and again:
    // it counts against the action budget like the actions themselves, one
    // for each frame walked (empty ones too), placement applied and child
    // reconciled.
    std::size_t work = static_cast<std::size_t>(frame) + clip.children.size();
    for (int f = 0; f < frame; ++f)
        work += clip.timeline->frames[static_cast<std::size_t>(f)].ops.size();
    m_scripts.charge(work);
    clip.frame = frame;
    queue_frame_scripts(clip);
    reconcile(clip, slots_at(*clip.timeline, frame));
}

void Timelines::advance(Instance& clip) {
    if (!clip.playing || !clip.timeline)
        return;
    const int total = clip.timeline->frame_count();
    if (total <= 1)
        return; // a one-frame timeline has nowhere to go
    if (clip.frame >= total)
        jump_to(clip, 1);
    else
        step_to(clip, clip.frame + 1);
}

void Timelines::goto_frame(Instance& clip, int frame, bool play) {
    if (!clip.timeline)
        return;
    frame = std::clamp(frame, 1, clip.timeline->frame_count());
    clip.playing = play;
    if (frame == clip.frame)
        return;
    if (frame == clip.frame + 1)
        step_to(clip, frame);
    else
        jump_to(clip, frame);
}

void Timelines::refresh_button(Instance& button) {
    const uint8_t bit = button.button_state == ButtonState::Up     ? swf::ButtonRecord::kUp
                        : button.button_state == ButtonState::Over ? swf::ButtonRecord::kOver
                                                                   : swf::ButtonRecord::kDown;
    const auto& records = button.character->button->records;
    std::vector<Instance*> gone;
    // A button's children are its records' instances and nothing else;
    // one that names no record (record_index -1) has no place in any state.
    for (auto& [key, child] : button.children)
        if (child->record_index < 0 ||
            static_cast<std::size_t>(child->record_index) >= records.size() ||
            !(records[static_cast<std::size_t>(child->record_index)].states & bit))
            gone.push_back(child.get());
    for (Instance* i : gone)
        m_display.remove(*i);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const swf::ButtonRecord& record = records[r];
        if (!(record.states & bit))
            continue;
        // Records keep their place in the list order within a depth.
        const int32_t key =
            static_cast<int32_t>(record.depth) * 1024 + static_cast<int32_t>(r % 1024);
        if (button.children.contains(key))
            continue;
        Slot slot;
        slot.character_id = record.character_id;
        slot.matrix = from_swf(record.matrix);
        slot.color = from_swf(record.color_transform);
        if (Instance* child = create_child(button, key, slot, false))
            child->record_index = static_cast<int>(r);
    }
}

void Timelines::set_button_state(uint32_t id, ButtonState state) {
    Instance* button = m_display.lookup(id);
    if (!button || button->kind != InstanceKind::Button || button->button_state == state)
        return;
    button->button_state = state;
    refresh_button(*button);
}

} // namespace stage
