#pragma once

// The stage: a loaded movie playing. It is the front the player and the
// scripts talk to (it implements avm::ScriptHost), and it owns the parts:
//
//   DisplayList   the instances, by id, and the limits on them
//   ScriptQueue   the scripts waiting to run, the interpreter, the budget
//   Reports       what failed, what a limit refused, Trace output
//   PointerInput  the pointer, hover and press, button transitions, drag
//   FieldFocus    the focused input field, typing, fields' variables
//   KeyboardFocus Tab's way among buttons and fields, the focus ring
//   Timelines     entering frames, what timelines place, buttons' states
//
// The stage itself answers the scripts (members and properties:
// Properties.cpp; clip methods: ClipMethods.cpp), orders the frame tick
// and carries out what the pointer sets off (Stage.cpp).
// Nothing advances except by frame_tick(); pointer and key events are
// handled at once, between ticks.

#include "player/avm/ScriptHost.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Bounds.h"
#include "player/stage/DisplayList.h"
#include "player/stage/FieldFocus.h"
#include "player/stage/Instance.h"
#include "player/stage/KeyboardFocus.h"
#include "player/stage/PointerInput.h"
#include "player/stage/Reports.h"
#include "player/stage/ScriptQueue.h"
#include "player/stage/TextMeasure.h"
#include "player/stage/Timelines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stage {

class Stage final : public avm::ScriptHost {
  public:
    // Starts the movie: frame 1 of the main timeline is entered and its
    // scripts run. `seed` fixes random(n).
    Stage(std::shared_ptr<const movie::Movie> movie, uint64_t seed);
    ~Stage() override;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const movie::Movie& movie() const { return *m_movie; }

    void frame_tick();
    uint64_t ticks() const { return m_ticks; }

    // Runs `actions` as a script of `clip` between ticks, as a button
    // handler runs, with what it sets off (the list need only live for the
    // call). Errors are reported like every script's.
    void run_script(const swf::ActionList& actions, avm::ClipRef clip);

    // The pointer, in stage pixels.
    void pointer_move(movie::Point stage_point);
    // The left button: `clicks` counts the presses of a double or triple
    // click; Extend::Yes when Shift is held (the selection extends).
    void pointer_press(int clicks = 1, Extend extend = Extend::No);
    void pointer_release();
    // The middle button: pastes the primary selection into the input field
    // under the pointer, as X11 programs do.
    void pointer_middle_press();
    movie::Point pointer() const { return m_pointer.position(); }
    bool pointer_hidden() const { return m_pointer.hidden(); }

    // Keyboard input for the focused input field (ignored without one).
    // Tab and Shift+Tab move the keyboard focus among buttons and input
    // fields; Enter and Space on a focused button press and release it,
    // its handlers running as for a click.
    void type_text(std::string_view utf8) { m_fields.type_text(utf8); }
    void press_key(EditKey key);
    const Instance* focused_field() const { return m_fields.focused(); }
    // The button that has the keyboard focus (nullptr: none, or a field has it).
    const Instance* focused_button() const { return m_keyboard.button(); }
    // Where the focus ring goes, in stage pixels: the box of the focused
    // button or field, once the keyboard has moved the focus; nullopt
    // while it does not show.
    std::optional<movie::Bounds> focus_ring() const;
    // The text on the clipboard fields copy to and paste from.
    std::string clipboard() { return m_fields.clipboard_text(); }
    // The window system's clipboard (nothing: the stage keeps its own) and
    // where fields are measured (nothing: clicks put the caret at the end
    // and fields do not scroll); each must outlive the stage or be
    // replaced first.
    void set_clipboard(ui::Clipboard* clipboard) { m_fields.set_clipboard(clipboard); }
    void set_text_measure(TextMeasure* measure) { m_fields.set_measure(measure); }
    // Whether the window is active: the focused field's caret shows only
    // then. Active until told otherwise.
    void set_window_active(bool active) { m_fields.set_window_active(active); }
    // Whether the focused field's caret shows now (it blinks on the frame
    // ticks: about half a second on and half off, on while typing).
    bool caret_shown() const { return m_fields.caret_shown(); }

    // Inspection.
    const Instance& root_instance() const { return m_display.root(); }
    const Instance* instance(uint32_t id) const { return lookup(id); }
    // The instance a target path names from the main timeline ("_root.cell2",
    // "cell2.cell", "/cell2"), or nullptr.
    const Instance* find(std::string_view path);
    // A variable or property through a target path: "_root.p",
    // "_root.cell2._xscale", "_root" (the main timeline itself).
    avm::Value read(std::string_view path);
    // The text a field shows now (its variable's value, or its own text).
    std::string field_text(const Instance& field) {
        return std::string(m_fields.shown_text(field).view);
    }
    // The same where it is kept, for the display walk (ShownText.h).
    ShownText field_shown_text(const Instance& field) { return m_fields.shown_text(field); }
    // The part of it a line of `characters` code points aligned by `align`
    // (0 left, 1 right, 2 centre) shows: its start, its end, its middle.
    ShownText field_text_part(const Instance& field, std::size_t characters, uint8_t align) {
        return m_fields.shown_part(field, characters, align);
    }
    // Where an instance is (Bounds.h): its full matrix, its box in stage
    // pixels (nullopt when it shows nothing).
    movie::Matrix full_matrix(const Instance& instance) const {
        return stage::full_matrix(instance);
    }
    std::optional<movie::Bounds> stage_bounds(const Instance& instance) const {
        return stage::stage_bounds(instance);
    }
    // "_root", "_root.cell2".
    std::string dotted_path(const Instance& instance) const { return stage::dotted_path(instance); }

    // The action budget spent since the start (actions, and the work that
    // counts as actions), and the scripts' memory budget.
    uint64_t work_done() const { return m_scripts.work_done(); }
    const avm::ScriptMemory& script_memory() const { return *memory(); }

    // The reports since the last call, oldest first.
    std::vector<ScriptError> take_errors() { return m_reports.take(); }
    // A report of the side that draws the movie (a frame cut at the drawing
    // budget), kept with the scripts' own.
    void report(ScriptError report) { m_reports.add(std::move(report)); }

    // avm::ScriptHost
    avm::ClipRef root() override { return {m_display.root().id}; }
    std::optional<avm::ClipRef> parent(avm::ClipRef clip) override;
    bool exists(avm::ClipRef clip) override { return lookup(clip.id) != nullptr; }
    avm::Value get_member(avm::ClipRef clip, std::string_view name) override;
    base::Status set_member(avm::ClipRef clip, std::string_view name,
                            const avm::Value& value) override;
    avm::Value get_property(avm::ClipRef clip, int index) override;
    base::Status set_property(avm::ClipRef clip, int index, const avm::Value& value) override;
    base::Result<avm::Value> call_clip_method(avm::ClipRef clip, avm::ClipMethod method,
                                              std::span<const avm::Value> args) override;
    std::vector<const swf::ActionList*> frame_scripts(avm::ClipRef clip,
                                                      const avm::Value& frame) override;
    std::string target_path(avm::ClipRef clip) override;
    int random(int bound) override;
    void trace(std::string_view text) override;
    void set_pointer_hidden(bool hidden) override { m_pointer.set_hidden(hidden); }
    double time_ms() override;

  private:
    Instance* lookup(uint32_t id) const { return m_display.lookup(id); }
    // Runs the queued scripts, then reports what the limits refused and
    // frees what the scripts removed.
    void run_scripts();

    // Clip methods (ClipMethods.cpp).
    base::Result<avm::Value> attach_movie(Instance& parent, std::span<const avm::Value> args);
    base::Result<avm::Value> duplicate_clip(Instance& clip, std::span<const avm::Value> args);
    base::Status start_drag(Instance& clip, std::span<const avm::Value> args);

    // The pointer's button transitions (Stage.cpp).
    void refresh_hover();
    void take_steps(const std::vector<ButtonStep>& steps);
    void run_button_handlers(Instance& button, uint16_t condition);
    // Enter or Space on the focused button: a press and release over it.
    void press_by_key(uint32_t button);

    std::shared_ptr<const movie::Movie> m_movie;
    Reports m_reports;
    DisplayList m_display;
    ScriptQueue m_scripts;
    PointerInput m_pointer;
    FieldFocus m_fields;
    KeyboardFocus m_keyboard;
    Timelines m_timelines;
    uint64_t m_ticks = 0;
    uint64_t m_random_state = 0;
    // Kept between ticks so that walking the clips allocates nothing.
    std::vector<uint32_t> m_tick_clips;
    std::vector<const Instance*> m_tick_pending;
};

} // namespace stage
