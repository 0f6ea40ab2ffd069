#pragma once

// One object on the display list: a shape, morph shape, static text, text
// field, button or clip instance. Clips and buttons own their children,
// keyed by depth: a timeline's depth d at key d + kTimelineDepthOffset,
// a script depth (attachMovie) at its own value, so everything a script
// attaches sorts, and draws, above everything a timeline places.

#include "player/avm/Value.h"
#include "player/movie/Character.h"
#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/Timeline.h"
#include "player/stage/EditBuffer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace stage {

constexpr int32_t kTimelineDepthOffset = -16384;
constexpr int32_t kMaxScriptDepth = 1048575;
// A movie whose clips hold themselves, or multiply without end, stops
// growing here instead of exhausting the stack or the memory.
constexpr int kMaxNesting = 64;
constexpr std::size_t kMaxInstances = 100000;

// Names of variables and instances compare without regard to ASCII case,
// as in the format's version 6 (later versions made them case-sensitive);
// a variable keeps the spelling it was first written with.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
bool same_name(std::string_view a, std::string_view b);

// What a timeline says about one depth: the placement as built up by the
// PlaceObject records up to the current frame.
struct Slot {
    uint16_t character_id = 0;
    movie::Matrix matrix;
    movie::ColorTransform color;
    std::optional<uint16_t> ratio;
    std::string name;
    // Removed and placed again within the frame being entered: a new
    // instance even when it shows the same character.
    bool fresh = false;
};

enum class InstanceKind : uint8_t { Shape, MorphShape, StaticText, EditText, Button, Clip };
enum class ButtonState : uint8_t { Up, Over, Down };

struct Instance {
    uint32_t id = 0;
    InstanceKind kind = InstanceKind::Shape;
    const movie::Character* character = nullptr;
    Instance* parent = nullptr;
    int32_t depth_key = 0;
    bool from_timeline = false; // placed by the parent's timeline (else by a script)
    Slot placement;             // the timeline's last word on it (from_timeline only)
    int record_index = -1;      // a button's child: index of its button record
    // Changed only through DisplayList::rename, which keeps the parent's
    // index of names in step.
    std::string name;

    movie::Matrix matrix;
    movie::ColorTransform color;
    // _xscale, _yscale, _rotation as last set (read back as set) or as
    // derived from the timeline's matrix.
    double xscale = 100;
    double yscale = 100;
    double rotation = 0;
    bool visible = true;
    uint16_t ratio = 0; // morph shapes: the drawing ratio
    // Once a script moves, scales or turns an instance, or sets its alpha,
    // the timeline's placements no longer change that.
    bool script_transformed = false;
    bool script_colored = false;

    // What this instance takes from the scripts' memory budget: itself,
    // its name and its variables (ScriptMemory.h).
    std::size_t charged_bytes = 0;

    // Clips.
    const movie::Timeline* timeline = nullptr;
    int frame = 1; // 1-based
    bool playing = true;
    std::map<std::string, avm::Value, NameLess> variables;

    // Clips and buttons.
    std::map<int32_t, std::unique_ptr<Instance>> children;
    // The depth keys of the named children, by name (in any case): a name
    // finds the child of that name lowest in depth order without a scan of
    // all children. Kept by DisplayList.
    std::map<std::string, std::set<int32_t>, NameLess> named_children;

    // Buttons.
    ButtonState button_state = ButtonState::Up;

    // Text fields: the text while edited, and how far its line is
    // scrolled to the left (pixels of the field) to keep the caret in sight:
    // from its natural place, or for a long line from where the character
    // at byte field_scroll_anchor starts at the line's left edge.
    EditBuffer field;
    double field_scroll = 0;
    std::optional<std::size_t> field_scroll_anchor;

    const swf::DefineEditText* edit_text() const {
        return character ? character->edit_text : nullptr;
    }
    bool is_input_field() const {
        return kind == InstanceKind::EditText && !edit_text()->has(swf::DefineEditText::kReadOnly);
    }
};

// What one instance takes from the scripts' memory budget besides its
// name and variables.
constexpr std::size_t kInstanceBytes = sizeof(Instance) + 64;

// Sets the matrix a timeline gives `instance`, with the _xscale, _yscale
// and _rotation that scripts read back derived from it.
void set_timeline_matrix(Instance& instance, const movie::Matrix& matrix);

} // namespace stage
