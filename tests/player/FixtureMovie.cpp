/*
 * Builds SWF movies in memory as tag structures, with no file parsing involved. The small helpers
 * each return one definition or control tag, and script text is compiled on the way into a frame
 * action or a button handler. Callers group control tags into frames, and with_show_frames
 * flattens those into the tag list that sprite() and MovieBuilder::build() both use. Pixel
 * arguments become twips at this boundary, 20 to a pixel.
 */
#include "FixtureMovie.h"

#include "script/Compile.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

namespace fixture {

swf::DefineShape rectangle(uint16_t id, double xmin, double ymin, double xmax, double ymax) {
    const int32_t x0 = swf::px_to_twips(xmin), y0 = swf::px_to_twips(ymin);
    const int32_t x1 = swf::px_to_twips(xmax), y1 = swf::px_to_twips(ymax);
    swf::DefineShape s;
    s.version = 1;
    s.id = id;
    // The initialiser takes both x values first and then both y values, not corner by corner.
    s.bounds = {x0, x1, y0, y1};
    s.shape.styles.fills.push_back(swf::FillStyle{swf::FillStyle::kSolid, swf::Rgba{0, 0, 0, 255}});
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{x0, y0};
    // Fill indexes count from 1, with 0 meaning no fill, so 1 picks the single style pushed above.
    start.fill_style1 = 1;
    // Edges are offsets from the pen, not positions. For 10 by 10 pixels they are +200 x, +200 y,
    // -200 x and -200 y twips; they sum to zero, which closes the outline at its start.
    s.shape.records = {start, swf::StraightEdge{x1 - x0, 0}, swf::StraightEdge{0, y1 - y0},
                       swf::StraightEdge{x0 - x1, 0}, swf::StraightEdge{0, y0 - y1}};
    return s;
}

swf::ActionList actions(std::string_view source) {
    auto compiled = script::compile(source, "fixture.as");
    if (compiled.is_error()) {
        // ADD_FAILURE marks the test failed but does not leave it, so an empty action list is
        // returned to let the movie still be built.
        ADD_FAILURE() << compiled.error().reason;
        return {};
    }
    return compiled.release_value();
}

swf::DoAction script(std::string_view source) {
    return swf::DoAction{actions(source)};
}

swf::DefineButton2 button(uint16_t id, uint16_t shape, std::string_view release_script) {
    swf::DefineButton2 b;
    b.id = id;
    swf::ButtonRecord r;
    r.states = swf::ButtonRecord::kUp | swf::ButtonRecord::kOver | swf::ButtonRecord::kDown |
               swf::ButtonRecord::kHit;
    r.character_id = shape;
    r.depth = 1;
    b.records.push_back(r);
    b.actions.push_back(
        swf::ButtonCondAction{swf::ButtonCondAction::kOverDownToOverUp, actions(release_script)});
    return b;
}

swf::DefineEditText field(uint16_t id, std::string variable, bool input, std::string initial) {
    swf::DefineEditText f;
    f.id = id;
    // Twips in the order xmin, xmax, ymin, ymax: the box starts 2 pixels left of and above the
    // origin and reaches 100 pixels right and 20 down.
    f.bounds = {-40, 2000, -40, 400};
    f.flags = input ? swf::DefineEditText::kBorder : swf::DefineEditText::kReadOnly;
    f.variable = std::move(variable);
    // An empty text leaves initial_text unset instead of storing an empty string; place() treats
    // its name the same way.
    if (!initial.empty())
        f.initial_text = std::move(initial);
    return f;
}

swf::PlaceObject2 place(uint16_t depth, uint16_t character, double x, double y, std::string name,
                        std::optional<uint16_t> ratio) {
    swf::PlaceObject2 p;
    p.depth = depth;
    p.character_id = character;
    swf::Matrix m;
    m.translate_x = swf::px_to_twips(x);
    m.translate_y = swf::px_to_twips(y);
    p.matrix = m;
    if (!name.empty())
        p.name = std::move(name);
    p.ratio = ratio;
    return p;
}

swf::PlaceObject2 move(uint16_t depth, double x, double y) {
    swf::PlaceObject2 p;
    // With the move flag and no character id, the tag changes what already stands at this depth,
    // so a place() at the same depth must come first.
    p.move = true;
    p.depth = depth;
    swf::Matrix m;
    m.translate_x = swf::px_to_twips(x);
    m.translate_y = swf::px_to_twips(y);
    p.matrix = m;
    return p;
}

swf::RemoveObject2 remove(uint16_t depth) {
    return swf::RemoveObject2{depth};
}

namespace {

std::vector<swf::Tag> with_show_frames(const Frames& frames) {
    std::vector<swf::Tag> tags;
    for (const auto& frame : frames) {
        tags.insert(tags.end(), frame.begin(), frame.end());
        // Each list is closed by its own ShowFrame, so an empty list still makes a frame, one that
        // changes nothing.
        tags.emplace_back(swf::ShowFrame{});
    }
    return tags;
}

} // namespace

swf::DefineSprite sprite(uint16_t id, const Frames& frames) {
    swf::DefineSprite s;
    s.id = id;
    s.frame_count = static_cast<uint16_t>(frames.size());
    s.tags = with_show_frames(frames);
    return s;
}

swf::Movie MovieBuilder::build() const {
    swf::Movie m;
    m.frame_size = {0, 11000, 0, 8000};
    // The rate is 8.8 fixed point, so the whole number of frames sits in the high byte.
    m.frame_rate = 20 << 8;
    m.frame_count = static_cast<uint16_t>(frames.size());
    m.tags.emplace_back(swf::SetBackgroundColor{swf::Rgba{0xF2, 0xFF, 0xFF, 255}});
    // Definitions go ahead of the exports and the timeline because both refer to characters by id,
    // and tags take effect in stream order.
    m.tags.insert(m.tags.end(), definitions.begin(), definitions.end());
    if (!exports.empty())
        m.tags.emplace_back(swf::ExportAssets{exports});
    auto timeline = with_show_frames(frames);
    m.tags.insert(m.tags.end(), timeline.begin(), timeline.end());
    return m;
}

} // namespace fixture
