/*
 * Assembles the movie's header and its complete tag list. Definitions from the other builders are
 * gathered and sorted by character id, then come the exports, the title frames and the screen
 * frames, in that order. The header states a fixed frame count, which is checked against the
 * finished list at the end.
 */
#include "content/Movie.h"

#include "content/Artwork.h"
#include "content/Buttons.h"
#include "content/Clips.h"
#include "content/Fields.h"
#include "content/Lettering.h"
#include "content/Morphs.h"
#include "content/Screens.h"
#include "content/ShapeBuilder.h"
#include "content/TitleSequence.h"
#include "game/Clips.h"

#include <algorithm>
#include <map>

namespace content {

namespace {

// A font information record names its font in font_id, so it gets the same key as the font it
// belongs to. Bodies with neither field yield 0, the lowest key.
uint16_t defined_id(const swf::Tag& tag) {
    return std::visit(
        [](const auto& body) -> uint16_t {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, swf::DefineFontInfo2>)
                return body.font_id;
            else if constexpr (requires { body.id; })
                return body.id;
            else
                return 0;
        },
        tag.body);
}

// Every definition, keyed by character id so that each is written before
// anything that uses it (ids ascend with dependency in this movie); a font's
// information record stays right after its outlines.
base::Result<std::vector<swf::Tag>> definitions() {
    // Equal keys keep their insertion order in a multimap, which is what holds a DefineFont ahead
    // of its DefineFontInfo2; between different ids the order of the calls below does not matter.
    std::multimap<uint16_t, swf::Tag> by_id;
    auto add = [&](swf::Tag tag) {
        uint16_t id = defined_id(tag);
        by_id.emplace(id, std::move(tag));
    };
    add(plate_shape());
    add(TRY(game::plate_button()));
    for (auto& s : shards())
        add(s);
    add(TRY(game::plate_clip()));
    add(TRY(game::flight_clip()));
    Lettering lettering = TRY(build_lettering());
    for (auto& f : lettering.fonts)
        add(f);
    for (auto& t : lettering.texts)
        add(t);
    add(crosshair_ring());
    add(game::crosshair_clip());
    for (auto& f : text_fields())
        add(f);
    add(TRY(build_title_lettering()));
    add(orange_arrow());
    add(title_arrow_clip());
    add(orange_stretch());
    add(orange_relax());
    add(orange_arrow_clip());
    add(TRY(start_button()));
    add(blue_stretch());
    add(blue_relax());
    add(blue_arrow());
    add(blue_arrow_clip());
    add(TRY(confirm_button()));
    add(gadget());
    add(banner());
    add(marker_dot());
    add(marker_clip());
    add(play_again_hit_box());
    add(TRY(play_again_button()));
    add(score_title_clip());
    std::vector<swf::Tag> out;
    for (auto& [id, tag] : by_id)
        out.push_back(std::move(tag));
    return out;
}

} // namespace

base::Result<swf::Movie> build_movie(const MovieSettings& settings) {
    swf::Movie movie;
    movie.version = 6;
    // In twips, 20 to the pixel: 11000 by 8000 is a stage of 550 by 400 pixels.
    movie.frame_size = swf::Rect{0, 11000, 0, 8000};
    // An 8.8 fixed-point number, so 20 frames per second is stored as 5120.
    movie.frame_rate = 20 << 8;
    movie.frame_count = 80;

    auto& t = movie.tags;
    t.push_back(swf::SetBackgroundColor{rgb(0xF2FFFF)});
    if (!settings.debugger_password_digest.empty())
        t.push_back(swf::EnableDebugger2{0, settings.debugger_password_digest});
    for (auto& d : TRY(definitions()))
        t.push_back(std::move(d));
    // Exports refer to characters by id, so they follow the definitions.
    t.push_back(game::exports());
    for (auto& tag : TRY(title_frames()))
        t.push_back(std::move(tag));
    for (auto& tag : TRY(screen_frames()))
        t.push_back(std::move(tag));

    // Only this top-level list is searched, so frames inside a clip's own definition do not count.
    // Adding or removing a main timeline frame means changing frame_count as well.
    const auto frames = std::count_if(t.begin(), t.end(), [](const swf::Tag& tag) {
        return std::holds_alternative<swf::ShowFrame>(tag.body);
    });
    VERIFY(frames == movie.frame_count);
    return movie;
}

} // namespace content
