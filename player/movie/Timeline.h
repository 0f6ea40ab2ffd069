#pragma once

// A timeline (the main one or a sprite's) as frames of control tags. Each
// frame keeps its removals and placements in stored order and, apart from
// them, its scripts in stored order: the player applies all of the first
// before it runs any of the second, wherever the tags stand in the frame.

#include "base/Result.h"
#include "swf/Tags.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace movie {

using DisplayOp = std::variant<const swf::PlaceObject2*, const swf::RemoveObject2*>;

struct Frame {
    std::vector<DisplayOp> ops;
    std::vector<const swf::ActionList*> scripts;
    std::vector<std::string> labels;
};

struct Timeline {
    std::vector<Frame> frames; // frames[0] is frame 1; never empty once built
    int frame_count() const { return static_cast<int>(frames.size()); }
    // 1-based number of the frame with that label (case-insensitive, as the
    // format's labels are), or 0. A label used twice names its first frame.
    int frame_of_label(std::string_view label) const;
    // The labels in lower case, to the first frame that carries each: a
    // script that asks for a missing label again and again among tens of
    // thousands must not scan them all each time.
    std::map<std::string, int, std::less<>> label_index;
};

// Splits the control tags of a tag list into frames. Definitions are
// skipped (the dictionary takes them); `declared_frames` must match the
// number of ShowFrame tags. `where` names the timeline in error reasons.
base::Result<Timeline> build_timeline(const std::vector<swf::Tag>& tags, int declared_frames,
                                      const std::string& where);

} // namespace movie
