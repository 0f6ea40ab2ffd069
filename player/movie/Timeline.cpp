/*
 * Cuts a flat tag list into frames, closing one at each ShowFrame, and indexes the labels for
 * lookup. Operations and scripts are kept as pointers into the tag list, so that list must outlive
 * the timeline. Labels are copied, and both the index and each query pass through lower_case so
 * that they agree.
 */
#include "player/movie/Timeline.h"

#include <cctype>

namespace movie {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string lower_case(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

int Timeline::frame_of_label(std::string_view label) const {
    auto it = label_index.find(lower_case(label));
    return it == label_index.end() ? 0 : it->second;
}

base::Result<Timeline> build_timeline(const std::vector<swf::Tag>& tags, int declared_frames,
                                      const std::string& where) {
    Timeline timeline;
    Frame current;
    bool pending = false; // control tags seen since the last ShowFrame
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const swf::TagBody& body = tags[i].body;
        if (std::holds_alternative<swf::ShowFrame>(body)) {
            timeline.frames.push_back(std::move(current));
            // A moved-from frame has no guaranteed contents, so the next one starts from a fresh
            // object.
            current = Frame{};
            pending = false;
        } else if (const auto* place = std::get_if<swf::PlaceObject2>(&body)) {
            // Without the move flag there is nothing to change, so a character id is required.
            if (!place->move && !place->character_id)
                return base::Error{where + ", tag " + std::to_string(i) +
                                       ": a new placement without a character",
                                   i};
            current.ops.emplace_back(place);
            pending = true;
        } else if (const auto* remove = std::get_if<swf::RemoveObject2>(&body)) {
            current.ops.emplace_back(remove);
            pending = true;
        } else if (const auto* action = std::get_if<swf::DoAction>(&body)) {
            current.scripts.push_back(&action->actions);
            pending = true;
        } else if (const auto* label = std::get_if<swf::FrameLabel>(&body)) {
            current.labels.push_back(label->name);
            pending = true;
        }
    }
    // Leftover control tags belong to no frame and would be lost silently. Skipped definitions do
    // not set the flag.
    if (pending)
        return base::Error{where + ": control tags after the last frame", tags.size()};
    // Compared before the empty frame is added below, so a declared count of 0 matches a list
    // without ShowFrame.
    if (timeline.frame_count() != declared_frames)
        return base::Error{where + ": declares " + std::to_string(declared_frames) +
                               " frames but has " + std::to_string(timeline.frame_count()),
                           0};
    // A timeline of no frames still shows something: one empty frame.
    if (timeline.frames.empty())
        timeline.frames.emplace_back();
    // emplace leaves an existing key alone: "Start" on frame 2 and "start" on frame 5 give 2.
    for (std::size_t f = 0; f < timeline.frames.size(); ++f)
        for (const std::string& label : timeline.frames[f].labels)
            timeline.label_index.emplace(lower_case(label), static_cast<int>(f) + 1);
    return timeline;
}

} // namespace movie
