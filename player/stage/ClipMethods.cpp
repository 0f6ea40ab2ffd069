// Movie clip methods, as scripts call them (and as the timeline actions
// Play, Stop, GotoFrame... reach them), the interpreter having matched
// their names.

#include "player/avm/Convert.h"
#include "player/stage/Stage.h"

#include <algorithm>
#include <cmath>

namespace stage {

using movie::Bounds;

namespace {

// Lets the methods read optional arguments without a size check: one the script left out reads as
// a default Value.
avm::Value arg(std::span<const avm::Value> args, std::size_t i) {
    return i < args.size() ? args[i] : avm::Value();
}

// A frame argument: a number, a text that reads as one, or a label; 0 when
// it names no frame of the timeline.
int frame_number(const movie::Timeline& timeline, const avm::Value& frame) {
    if (frame.is_string()) {
        // Numbers are tried first, so a label that reads as a number cannot be reached by its
        // name. The clamp comes before the cast because converting a double outside int's range is
        // undefined: 1e9 becomes 1000000, and 3.7 is cut to 3.
        if (auto n = avm::parse_number(frame.as_string()))
            return std::isfinite(*n) ? static_cast<int>(std::clamp(*n, -1e6, 1e6)) : 0;
        return timeline.frame_of_label(frame.as_string());
    }
    double n = avm::to_number(frame);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, -1e6, 1e6)) : 0;
}

} // namespace

base::Result<avm::Value> Stage::call_clip_method(avm::ClipRef clip, avm::ClipMethod method,
                                                 std::span<const avm::Value> args) {
    using M = avm::ClipMethod;
    // The reference carries an id, not a pointer, so a clip removed since the script stored it is
    // noticed here.
    Instance* i = lookup(clip.id);
    if (!i)
        return avm::Value(); // the clip is gone: its methods do nothing
    const bool timeline = i->timeline != nullptr;
    switch (method) {
    case M::Play:
    case M::Stop:
        if (timeline)
            i->playing = method == M::Play;
        break;
    case M::GotoAndPlay:
    case M::GotoAndStop:
        if (timeline) {
            int frame = frame_number(*i->timeline, arg(args, 0));
            // Frames count from 1. A target below that leaves the clip on its current frame and
            // only sets whether it plays: GotoAndStop with NaN gives frame 0 and just stops.
            if (frame >= 1)
                m_timelines.goto_frame(*i, frame, method == M::GotoAndPlay);
            else
                i->playing = method == M::GotoAndPlay;
        }
        break;
    case M::NextFrame:
        if (timeline) {
            i->playing = false;
            // The clip stops even on its last frame, where there is nothing to move on to;
            // PrevFrame does the same on frame 1.
            if (i->frame < i->timeline->frame_count())
                m_timelines.step_to(*i, i->frame + 1);
        }
        break;
    case M::PrevFrame:
        if (timeline) {
            i->playing = false;
            if (i->frame > 1)
                m_timelines.jump_to(*i, i->frame - 1);
        }
        break;
    case M::AttachMovie:
        return attach_movie(*i, args);
    case M::DuplicateMovieClip:
        return duplicate_clip(*i, args);
    case M::RemoveMovieClip:
        m_display.remove(*i);
        break;
    case M::StartDrag:
        TRY(start_drag(*i, args));
        break;
    case M::StopDrag:
        m_pointer.stop_drag();
        break;
    case M::GetBytesLoaded:
    case M::GetBytesTotal:
        return avm::Value(1); // the whole movie is there from the start
    }
    return avm::Value();
}

base::Result<avm::Value> Stage::duplicate_clip(Instance& clip, std::span<const avm::Value> args) {
    // The main timeline has no parent to hold a copy, and only clips are copied; for anything else
    // the call does nothing.
    if (!clip.parent || clip.kind != InstanceKind::Clip)
        return avm::Value();
    // A copy goes beside its original, on its parent's timeline: a button
    // has none, it shows only the instances of its own records.
    if (clip.parent->kind != InstanceKind::Clip)
        return base::Error{"duplicateMovieClip: a clip inside a button cannot be duplicated", 0};
    double depth = avm::to_number(arg(args, 1));
    // The range test is negated so that NaN, which fails both comparisons, is refused too instead
    // of reaching the cast below.
    if (!(depth >= kTimelineDepthOffset && depth <= kMaxScriptDepth))
        return base::Error{
            "duplicateMovieClip: depth " + avm::number_to_text(depth) + " is out of range", 0};
    // The copy starts from the original's placement but takes the matrix and colour it has now, so
    // a clip moved since it was placed is duplicated where it stands.
    Slot slot = clip.placement;
    slot.character_id = clip.character->id;
    slot.matrix = clip.matrix;
    slot.color = clip.color;
    slot.name = avm::to_string(arg(args, 0));
    Instance* copy =
        m_timelines.create_child(*clip.parent, static_cast<int32_t>(depth), slot, false);
    if (!copy)
        return avm::Value();
    return avm::Value(avm::ClipRef{copy->id});
}

// Arguments are the export name, the new instance's name and the depth. The export and the depth
// are checked before create_child, so an error there leaves the parent's children as they were.
base::Result<avm::Value> Stage::attach_movie(Instance& parent, std::span<const avm::Value> args) {
    if (parent.kind != InstanceKind::Clip)
        return base::Error{"attachMovie needs a movie clip to attach to", 0};
    const std::string export_name = avm::to_string(arg(args, 0));
    auto id = m_movie->find_export(export_name);
    if (!id)
        return base::Error{"attachMovie: nothing is exported as \"" + export_name + "\"", 0};
    const movie::Character* character = m_movie->find(*id);
    if (character->kind != movie::CharacterKind::Sprite)
        return base::Error{"attachMovie: \"" + export_name + "\" is a " +
                               movie::character_kind_name(character->kind) + ", not a clip",
                           0};
    const double depth = avm::to_number(arg(args, 2));
    // Besides being in range, the depth must be whole: 5.5 differs from its truncation 5 and is
    // refused.
    if (!(depth >= kTimelineDepthOffset && depth <= kMaxScriptDepth) || depth != std::trunc(depth))
        return base::Error{"attachMovie: depth " + avm::number_to_text(depth) + " is out of range",
                           0};
    Slot slot;
    slot.character_id = *id;
    slot.name = avm::to_string(arg(args, 1));
    Instance* clip = m_timelines.create_child(parent, static_cast<int32_t>(depth), slot, false);
    if (!clip)
        return avm::Value();
    return avm::Value(avm::ClipRef{clip->id});
}

base::Status Stage::start_drag(Instance& clip, std::span<const avm::Value> args) {
    if (!clip.parent)
        return {}; // the main timeline cannot be dragged
    const bool lock_center = avm::to_boolean(arg(args, 0));
    std::optional<Bounds> limits;
    // Limits apply only when all four sides follow the lock flag; with fewer arguments the drag
    // has none.
    if (args.size() >= 5) {
        double left = avm::to_number(args[1]), top = avm::to_number(args[2]);
        double right = avm::to_number(args[3]), bottom = avm::to_number(args[4]);
        // Checked before the min and max below, whose results would depend on argument order if
        // one value were NaN.
        if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom))
            return base::Error{"startDrag: the constraint rectangle is not four numbers", 0};
        // The corners may come in either order: left 200 and right 100 give xmin 100 and xmax 200.
        limits = Bounds{std::min(left, right), std::min(top, bottom), std::max(left, right),
                        std::max(top, bottom)};
    }
    m_pointer.start_drag(clip, lock_center, limits);
    return {};
}

} // namespace stage
