#include "tests/fuzz/HostileMovies.h"

#include "base/Result.h"
#include "script/Compile.h"
#include "swf/Units.h"
#include "swf/Write.h"

#include <cstdio>

namespace fuzzing {

namespace {

swf::DoAction compiled(std::string_view source) {
    auto list = script::compile(source, "hostile.as");
    if (list.is_error())
        std::fprintf(stderr, "hostile.as: %s\n", list.error().describe().c_str());
    VERIFY(!list.is_error());
    return swf::DoAction{list.release_value()};
}

// `source` run `times` times over in a loop (the compiler has no loops):
// `i` counts the rounds.
swf::DoAction repeated(std::string_view source, int times) {
    swf::ActionList body = compiled("i = 0;").actions;
    const std::size_t start = body.size();
    swf::ActionList round =
        compiled(std::string(source) + " i = i + 1; more = i < " + std::to_string(times) + ";")
            .actions;
    round.push_back(
        {swf::ActionCode::Push, swf::action_payload::Push{{swf::PushValue::string("more")}}});
    round.push_back(swf::Action::simple(swf::ActionCode::GetVariable));
    const auto bytes = static_cast<int16_t>(swf::write_actions(round).size() - 1 + 5);
    round.push_back(
        {swf::ActionCode::If, swf::action_payload::Branch{static_cast<int16_t>(-bytes)}});
    body.insert(body.begin() + static_cast<std::ptrdiff_t>(start), round.begin(), round.end());
    return swf::DoAction{body};
}

// `source` for ever: only the action budget ends it.
swf::DoAction forever(std::string_view source) {
    swf::ActionList body = compiled(source).actions;
    const auto bytes = static_cast<int16_t>(swf::write_actions(body).size() - 1 + 5);
    body.push_back(
        {swf::ActionCode::Jump, swf::action_payload::Branch{static_cast<int16_t>(-bytes)}});
    return swf::DoAction{body};
}

swf::DefineShape square(uint16_t id, int32_t side) {
    swf::DefineShape s;
    s.id = id;
    s.bounds = {0, side, 0, side};
    s.shape.styles.fills.push_back(
        swf::FillStyle{swf::FillStyle::kSolid, swf::Rgba{0, 0, 160, 255}});
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    start.fill_style1 = 1;
    s.shape.records = {start, swf::StraightEdge{side, 0}, swf::StraightEdge{0, side},
                       swf::StraightEdge{-side, 0}, swf::StraightEdge{0, -side}};
    return s;
}

swf::PlaceObject2 place(uint16_t depth, uint16_t character, int32_t x = 0, int32_t y = 0,
                        std::string name = {}) {
    swf::PlaceObject2 p;
    p.depth = depth;
    p.character_id = character;
    swf::Matrix m;
    m.translate_x = x;
    m.translate_y = y;
    p.matrix = m;
    if (!name.empty())
        p.name = std::move(name);
    return p;
}

swf::DefineSprite sprite(uint16_t id, std::vector<swf::Tag> first_frame) {
    swf::DefineSprite s;
    s.id = id;
    s.frame_count = 1;
    s.tags = std::move(first_frame);
    s.tags.emplace_back(swf::ShowFrame{});
    return s;
}

swf::DefineButton2 button(uint16_t id, uint16_t character, uint8_t states) {
    swf::DefineButton2 b;
    b.id = id;
    swf::ButtonRecord r;
    r.states = states;
    r.character_id = character;
    r.depth = 1;
    b.records.push_back(r);
    return b;
}

constexpr uint8_t kAllStates = swf::ButtonRecord::kUp | swf::ButtonRecord::kOver |
                               swf::ButtonRecord::kDown | swf::ButtonRecord::kHit;

// A movie of `definitions` and one frame of `frame` (its ShowFrame added),
// then a second, empty frame unless `frames` says one.
swf::Movie movie_of(std::vector<swf::Tag> definitions, std::vector<swf::Tag> frame,
                    int frames = 1) {
    swf::Movie m;
    m.frame_size = {0, 11000, 0, 8000};
    m.frame_rate = 20 << 8;
    m.frame_count = static_cast<uint16_t>(frames);
    m.tags.emplace_back(swf::SetBackgroundColor{swf::Rgba{0xF2, 0xFF, 0xFF, 255}});
    m.tags.insert(m.tags.end(), definitions.begin(), definitions.end());
    m.tags.insert(m.tags.end(), frame.begin(), frame.end());
    for (int f = 0; f < frames; ++f)
        m.tags.emplace_back(swf::ShowFrame{});
    return m;
}

// A script that makes v a 4 MiB text.
std::string four_mib() {
    std::string source = "v = \"0123456789abcdef\";";
    for (int i = 0; i < 18; ++i)
        source += " v = v + v;";
    return source;
}

} // namespace

swf::Movie nested_hit_area(int levels, int placements) {
    std::vector<swf::Tag> definitions = {square(1, 200)};
    for (int level = 0; level < levels; ++level) {
        std::vector<swf::Tag> placed;
        for (int p = 0; p < placements; ++p)
            placed.emplace_back(place(static_cast<uint16_t>(p + 1),
                                      static_cast<uint16_t>(level + 1), p * 7, p * 5));
        definitions.emplace_back(sprite(static_cast<uint16_t>(level + 2), std::move(placed)));
    }
    const auto top = static_cast<uint16_t>(levels + 1);
    // Drawn as one square, taking the pointer by the whole tree.
    swf::DefineButton2 b = button(60, 1, swf::ButtonRecord::kUp | swf::ButtonRecord::kOver);
    swf::ButtonRecord hit;
    hit.states = swf::ButtonRecord::kHit;
    hit.character_id = top;
    hit.depth = 2;
    b.records.push_back(hit);
    definitions.emplace_back(b);
    return movie_of(definitions, {place(1, 60, 5000, 4000)});
}

swf::Movie wide_strokes(int count, int segments, uint16_t width_twips) {
    swf::DefineShape s;
    s.id = 1;
    s.bounds = {0, 11000, 0, 8000};
    s.shape.styles.lines.push_back(swf::LineStyle{width_twips, swf::Rgba{200, 0, 0, 255}});
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    start.line_style = 1;
    s.shape.records.emplace_back(start);
    for (int i = 0; i < segments; ++i)
        s.shape.records.emplace_back(
            swf::StraightEdge{11000 / std::max(1, segments), i % 2 == 0 ? 8000 : -8000});
    std::vector<swf::Tag> frame;
    for (int i = 0; i < count; ++i)
        frame.emplace_back(place(static_cast<uint16_t>(i + 1), 1, (i % 50) * 20, (i / 50) * 20));
    return movie_of({s}, frame);
}

swf::Movie fields_of_one_text(int count) {
    swf::DefineEditText f;
    f.id = 1;
    f.bounds = {0, 4000, 0, 400};
    f.flags = swf::DefineEditText::kReadOnly;
    f.variable = "v";
    std::vector<swf::Tag> frame = {compiled(four_mib())};
    for (int i = 0; i < count; ++i)
        frame.emplace_back(place(static_cast<uint16_t>(i + 1), 1, (i % 20) * 500, (i / 20) * 150));
    return movie_of({f}, frame);
}

std::vector<std::pair<std::string, swf::Movie>> hostile_movies() {
    std::vector<std::pair<std::string, swf::Movie>> out;
    out.emplace_back("hostile-nested-hit-area", nested_hit_area(8, 16));
    {
        // A clip in a button that duplicates itself on every frame.
        swf::DefineSprite clip = sprite(
            2,
            {compiled("if (!n) n = 0; this.duplicateMovieClip(\"copy\" + n, 10 + n); n = n + 1;")});
        clip.frame_count = 2;
        clip.tags.emplace_back(swf::ShowFrame{});
        out.emplace_back(
            "hostile-duplicate-in-button",
            movie_of({square(1, 400), clip, button(3, 2, kAllStates)}, {place(1, 3, 4000, 3000)}));
    }
    {
        // A clip of 1,500 leaves (3,000 instances) whose width is read in a loop.
        swf::DefineSprite leaf = sprite(2, {place(1, 1)});
        swf::DefineSprite tree =
            sprite(3, {repeated("this.attachMovie(\"leaf\", \"l\" + i, 100 + i);", 1500)});
        // Frame 1 places the tree (its script attaches the leaves), frame 2
        // reads its bounds until the budget stops it.
        swf::Movie m = movie_of({square(1, 100), leaf, tree, swf::ExportAssets{{{2, "leaf"}}}},
                                {place(1, 3, 0, 0, "tree")}, 1);
        m.frame_count = 2;
        m.tags.emplace_back(forever("w = tree._width; tree._height = 300;"));
        m.tags.emplace_back(swf::ShowFrame{});
        out.emplace_back("hostile-width-of-a-tree", m);
    }
    {
        // Failing scripts under clips renamed to megabyte names.
        swf::DefineSprite failing = sprite(2, {compiled("attachMovie(\"none\", \"x\", 1);")});
        failing.frame_count = 2;
        failing.tags.emplace_back(swf::ShowFrame{});
        swf::DefineSprite holder = sprite(3, {});
        std::vector<swf::Tag> frame;
        for (int i = 0; i < 8; ++i)
            frame.emplace_back(
                place(static_cast<uint16_t>(i + 1), 3, 0, 0, "h" + std::to_string(i)));
        // s is a 64 KiB name (longer ones cost the budget more work to
        // make); each holder gets 16 failing clips, then the name.
        std::string source = "stop(); s = \"n\";";
        for (int i = 0; i < 16; ++i)
            source += " s = s + s;";
        frame.emplace_back(compiled(source));
        for (int k = 0; k < 8; ++k) {
            const std::string h = "h" + std::to_string(k);
            frame.emplace_back(repeated(h + ".attachMovie(\"failing\", \"f\" + i, 10 + i);", 16));
            frame.emplace_back(compiled(h + "._name = s + " + std::to_string(k) + ";"));
        }
        out.emplace_back(
            "hostile-long-names",
            movie_of({failing, holder, swf::ExportAssets{{{2, "failing"}}}}, frame, 2));
    }
    out.emplace_back("hostile-fields-of-one-text", fields_of_one_text(8));
    out.emplace_back("hostile-wide-strokes", wide_strokes(400, 600, 65535));
    return out;
}

} // namespace fuzzing
