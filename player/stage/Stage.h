#pragma once

// The stage: a loaded movie playing. It owns the display list (the main
// timeline's clip and everything under it), advances it by frame ticks,
// runs the scripts, and takes the pointer and the keyboard. It is the
// scripts' ScriptHost. Nothing advances except by frame_tick(); pointer
// and key events are handled at once, between ticks.

#include "player/avm/Interpreter.h"
#include "player/avm/ScriptHost.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Instance.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// What the movie's scripts report: a script that failed (it stopped, the
// movie went on), or a line of Trace output.
struct ScriptError {
    enum class Kind : uint8_t { Error, Trace };
    std::string where;  // "frame 79 of _root", "button 34 on _root"
    std::string reason; // or the traced text
    Kind kind = Kind::Error;
};

// At most this many reports wait to be taken; the rest are counted.
constexpr std::size_t kMaxPendingReports = 1000;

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
    void pointer_move(Point stage_point);
    void pointer_press();
    void pointer_release();
    Point pointer() const { return m_pointer; }
    bool pointer_hidden() const { return m_pointer_hidden; }

    // Keyboard input for the focused input field (ignored without one).
    void type_text(std::string_view utf8);
    void press_key(EditKey key);
    const Instance* focused_field() const;
    const std::string& clipboard() const { return m_clipboard; }

    // Inspection.
    const Instance& root_instance() const { return *m_root; }
    const Instance* instance(uint32_t id) const;
    // The instance a target path names from the main timeline ("_root.cell2",
    // "cell2.cell", "/cell2"), or nullptr.
    const Instance* find(std::string_view path);
    // A variable or property through a target path: "_root.p",
    // "_root.cell2._xscale", "_root" (the main timeline itself).
    avm::Value read(std::string_view path);
    // The text a field shows now (its variable's value, or its own text).
    std::string field_text(const Instance& field);
    Matrix full_matrix(const Instance& instance) const;
    ColorTransform full_color(const Instance& instance) const;
    // In the instance's own coordinates / in stage pixels; nullopt when it
    // shows nothing.
    std::optional<Rect> local_bounds(const Instance& instance) const;
    std::optional<Rect> stage_bounds(const Instance& instance) const;
    // "_root", "_root.cell2".
    std::string dotted_path(const Instance& instance) const;

    // The reports since the last call, oldest first.
    std::vector<ScriptError> take_errors();

    // avm::ScriptHost
    avm::ClipRef root() override { return {m_root->id}; }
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
    void set_pointer_hidden(bool hidden) override { m_pointer_hidden = hidden; }
    double time_ms() override;

  private:
    struct Job {
        uint32_t clip = 0;
        const swf::ActionList* actions = nullptr;
        int frame = 0;          // frame scripts: their frame; 0 for a button handler
        uint16_t button_id = 0; // button handlers: the button's character
    };
    struct Drag {
        uint32_t clip = 0;
        bool lock_center = false;
        std::optional<Rect> limits; // in the parent's coordinates
        Point offset;               // origin minus pointer, without lock
    };

    Instance* lookup(uint32_t id) const;

    // Scripts (Stage.cpp).
    void queue(Job job);
    void run_jobs();
    void record_error(const Job& job, const base::Error& error);
    void report(ScriptError report);
    // Placements a limit refused: a runaway movie meets the limit over and
    // over, so each limit is reported once per run of scripts, with a count.
    struct Refusals {
        std::string first_parent;
        std::size_t count = 0;
    };
    void refuse(Refusals& refusals, const Instance& parent);
    void report_refusals();

    // Timelines (TimelinePlay.cpp).
    Instance* create_child(Instance& parent, int32_t key, const Slot& slot, bool from_timeline);
    void remove_instance(Instance& instance);
    void advance(Instance& clip);
    void step_to(Instance& clip, int frame);
    void jump_to(Instance& clip, int frame);
    void goto_frame(Instance& clip, int frame, bool play);
    void reconcile(Instance& clip, const std::map<uint16_t, Slot>& desired);
    void queue_frame_scripts(Instance& clip);
    void refresh_button(Instance& button);
    void set_button_state(uint32_t id, ButtonState state);
    void init_field(Instance& field);
    void apply_slot(Instance& instance, const Slot& slot);

    // Clip methods (ClipMethods.cpp).
    base::Result<avm::Value> attach_movie(Instance& parent, std::span<const avm::Value> args);
    base::Result<avm::Value> duplicate_clip(Instance& clip, std::span<const avm::Value> args);
    base::Status start_drag(Instance& clip, std::span<const avm::Value> args);
    void update_drag();

    // Properties (Properties.cpp).
    void set_timeline_matrix(Instance& instance, const Matrix& matrix);
    void rebuild_matrix(Instance& instance);
    Instance* child_named(const Instance& parent, std::string_view name) const;

    // Pointer and keys (Pointer.cpp).
    Instance* interactive_at(Point stage_point);
    bool button_hit(const Instance& button, Point stage_point) const;
    bool character_hit(const movie::Character& character, Point local, uint16_t ratio,
                       int nesting) const;
    void refresh_hover();
    void run_button_handlers(Instance& button, uint16_t condition);
    EditBuffer* synced_focus();
    // Reports text that did not fit into `field` (nothing when none).
    void report_left_out(const Instance& field, std::size_t bytes);
    void store_field(Instance& field);
    avm::Value field_value(const Instance& field);

    std::shared_ptr<const movie::Movie> m_movie;
    std::unique_ptr<Instance> m_root;
    std::unordered_map<uint32_t, Instance*> m_instances;
    std::vector<std::unique_ptr<Instance>> m_graveyard; // removed while scripts may still name them
    uint32_t m_next_id = 1;
    uint64_t m_ticks = 0;

    avm::Interpreter m_interpreter;
    avm::ActionBudget m_budget;
    std::deque<Job> m_queue;
    std::vector<Job> m_spawned; // queued by the running script: they run right after it
    bool m_in_script = false;
    std::vector<ScriptError> m_errors;
    std::size_t m_dropped_reports = 0;
    Refusals m_too_deep;
    Refusals m_list_full;

    uint64_t m_random_state = 0;

    Point m_pointer;
    bool m_pointer_hidden = false;
    bool m_mouse_down = false;
    uint32_t m_hover = 0;   // button under the pointer
    uint32_t m_pressed = 0; // button the press fell on
    uint32_t m_focus = 0;   // focused input field
    std::optional<Drag> m_drag;
    std::string m_clipboard;
};

} // namespace stage
