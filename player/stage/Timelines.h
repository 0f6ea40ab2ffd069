#pragma once

// The timelines at play: entering frames by step or jump, bringing a
// clip's children in line with what its timeline places, and the children
// a button shows in its state. Making an instance sets it going: a clip
// enters its frame 1, a button shows its up state, a field takes its
// initial text. The scripts of entered frames are queued, not run.

#include "player/movie/LoadedMovie.h"
#include "player/stage/DisplayList.h"
#include "player/stage/FieldFocus.h"
#include "player/stage/ScriptQueue.h"

#include <cstdint>
#include <map>

namespace stage {

class Timelines {
  public:
    // All four must outlive this.
    Timelines(const movie::Movie& movie, DisplayList& display, ScriptQueue& scripts,
              FieldFocus& fields)
        : m_movie(movie), m_display(display), m_scripts(scripts), m_fields(fields) {}

    // A new instance at `key` of `parent` as `slot` places it, set going;
    // nullptr when a limit refused it.
    Instance* create_child(Instance& parent, int32_t key, const Slot& slot, bool from_timeline);
    // A frame tick for a playing clip: the next frame, the last wrapping
    // to the first.
    void advance(Instance& clip);
    // Enters `frame` (1-based, in range) from the frame before it / from
    // frame 1 on.
    void step_to(Instance& clip, int frame);
    void jump_to(Instance& clip, int frame);
    // gotoAndPlay, gotoAndStop: `frame` is clamped to the timeline.
    void goto_frame(Instance& clip, int frame, bool play);
    void set_button_state(uint32_t id, ButtonState state);

  private:
    void reconcile(Instance& clip, const std::map<uint16_t, Slot>& desired);
    void queue_frame_scripts(Instance& clip);
    void refresh_button(Instance& button);
    void apply_slot(Instance& instance, const Slot& slot);

    const movie::Movie& m_movie;
    DisplayList& m_display;
    ScriptQueue& m_scripts;
    FieldFocus& m_fields;
};

} // namespace stage
