/*
 * Turns a parsed swf::Movie into a checked, read-only Movie, or into an error for the first
 * problem met. load_movie moves the records into the Movie, passes once over the top-level tags to
 * fill the dictionary and to note sprites and exports, builds the timelines, and only then checks
 * the ids that placements, buttons and exports use. Because those checks come last, a reference
 * may stand before its definition in the tag list. Characters and timelines hold pointers into the
 * stored records, so the records must stay unchanged for as long as the Movie lives.
 */
#include "player/movie/LoadedMovie.h"

#include "swf/Units.h"

#include <string>

namespace movie {

const char* character_kind_name(CharacterKind kind) {
    switch (kind) {
    case CharacterKind::Shape:
        return "shape";
    case CharacterKind::MorphShape:
        return "morph shape";
    case CharacterKind::Font:
        return "font";
    case CharacterKind::StaticText:
        return "static text";
    case CharacterKind::EditText:
        return "text field";
    case CharacterKind::Button:
        return "button";
    case CharacterKind::Sprite:
        return "clip";
    }
    // Reached only by a value that no case lists, so a caller gets a printable word even then.
    return "character";
}

// The pointer leads into the movie's own map, so it lasts no longer than the movie; an unknown id
// gives null.
const Character* Movie::find(uint16_t id) const {
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : &it->second;
}

std::optional<uint16_t> Movie::find_export(std::string_view name) const {
    // The map is keyed by std::string with the default ordering, so the lookup needs a string of
    // its own, and case counts.
    auto it = m_exports.find(std::string(name));
    if (it == m_exports.end())
        return std::nullopt;
    return it->second;
}

namespace {

// The index is the tag's 0-based place in the top-level list and goes both into the text and into
// the error's second field. Errors found after the pass over the tags belong to no single tag and
// carry 0 there.
base::Error tag_error(std::size_t index, const std::string& reason) {
    return base::Error{"tag " + std::to_string(index) + ": " + reason, index};
}

// Collects the definitions of the top-level tags into the dictionary.
class DictionaryBuilder {
  public:
    DictionaryBuilder(std::map<uint16_t, Character>& characters) : m_characters(characters) {}

    // Takes the character by value, so the caller hands over its decoded geometry with it. The
    // first definition of an id stays, and a second one fails the load rather than replacing it.
    base::Status add(std::size_t index, Character character) {
        if (character.id == 0)
            return tag_error(index, "character id 0 is not allowed");
        if (m_characters.contains(character.id))
            return tag_error(index,
                             "character " + std::to_string(character.id) + " is defined twice");
        m_characters.emplace(character.id, std::move(character));
        return {};
    }

    base::Status add_font_info(std::size_t index, const swf::DefineFontInfo2& info) {
        auto it = m_characters.find(info.font_id);
        // Only a font defined by DefineFont sets `font`; a DefineFont2 character has the same kind
        // but leaves it null and is refused here. The font must also come earlier in the tag list,
        // as this looks only at what has been added so far.
        if (it == m_characters.end() || it->second.kind != CharacterKind::Font || !it->second.font)
            return tag_error(index, "font information for " + std::to_string(info.font_id) +
                                        ", which is no outline font");
        it->second.font_info = &info;
        return {};
    }

  private:
    std::map<uint16_t, Character>& m_characters;
};

// Finds the first placement in one timeline that names an undefined character or a font. It needs
// the complete dictionary, and `where` only serves the error text, in which frames[0] is called
// frame 1.
base::Status check_placements(const Timeline& timeline,
                              const std::map<uint16_t, Character>& characters,
                              const std::string& where) {
    for (std::size_t f = 0; f < timeline.frames.size(); ++f)
        for (const DisplayOp& op : timeline.frames[f].ops)
            if (const auto* const* place = std::get_if<const swf::PlaceObject2*>(&op)) {
                // A placement without a character id has nothing to look up.
                if (!(*place)->character_id)
                    continue;
                uint16_t id = *(*place)->character_id;
                auto it = characters.find(id);
                if (it == characters.end())
                    return base::Error{where + ", frame " + std::to_string(f + 1) +
                                           ": places character " + std::to_string(id) +
                                           ", which is not defined",
                                       0};
                if (it->second.kind == CharacterKind::Font)
                    return base::Error{where + ", frame " + std::to_string(f + 1) +
                                           ": places font " + std::to_string(id),
                                       0};
            }
    return {};
}

} // namespace

base::Result<std::shared_ptr<const Movie>> load_movie(swf::Movie source) {
    auto movie = std::make_shared<Movie>(Movie::Passkey{}, std::move(source));
    // Every pointer taken below must come from this stored copy, since `source` has been moved
    // from.
    const swf::Movie& src = movie->m_source;

    const swf::Rect& frame = src.frame_size;
    // Equal edges are refused as well as reversed ones, so width and height are above zero from
    // here on.
    if (frame.xmax <= frame.xmin || frame.ymax <= frame.ymin)
        return base::Error{"the stage has no area", 0};
    movie->m_width = swf::twips_to_px(frame.xmax - frame.xmin);
    movie->m_height = swf::twips_to_px(frame.ymax - frame.ymin);
    // The stored rate counts in 256ths of a frame per second: 3072 gives 12.0, and 384 gives 1.5.
    movie->m_frame_rate = src.frame_rate / 256.0;
    if (movie->m_frame_rate <= 0)
        return base::Error{"the frame rate is 0", 0};

    DictionaryBuilder dictionary(movie->m_characters);
    std::vector<const swf::DefineSprite*> sprites;
    std::vector<const swf::ExportAssets*> exports;
    for (std::size_t i = 0; i < src.tags.size(); ++i) {
        // A reference, not a copy: the get_if pointers below are kept in the characters and must
        // point into m_source.
        const swf::TagBody& body = src.tags[i].body;
        Character c;
        if (const auto* shape = std::get_if<swf::DefineShape>(&body)) {
            c.kind = CharacterKind::Shape, c.id = shape->id, c.shape = shape;
            c.geometry = decode_shape(*shape);
            // Worked out once here, while `c` still owns the geometry; the next line moves it into
            // the dictionary.
            c.outline = outline_bounds(*c.geometry);
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* morph = std::get_if<swf::DefineMorphShape>(&body)) {
            c.kind = CharacterKind::MorphShape, c.id = morph->id, c.morph = morph;
            // decode_morph pairs edges by position and goes through the start list only, so
            // surplus end edges would be dropped without notice. A shorter end list passes, as the
            // unpaired start edges then stay in place.
            if (morph->start_edges.size() < morph->end_edges.size())
                return tag_error(i, "morph shape " + std::to_string(morph->id) +
                                        ": the end outline has more records than the start");
            // Ratio 0 gives the start shape, so the stored geometry and outline are those of the
            // morph before it changes.
            c.geometry = decode_morph(*morph, 0);
            c.outline = outline_bounds(*c.geometry);
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* font = std::get_if<swf::DefineFont>(&body)) {
            c.kind = CharacterKind::Font, c.id = font->id, c.font = font;
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* font2 = std::get_if<swf::DefineFont2>(&body)) {
            c.kind = CharacterKind::Font, c.id = font2->id, c.font2 = font2;
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* info = std::get_if<swf::DefineFontInfo2>(&body)) {
            TRY(dictionary.add_font_info(i, *info));
        } else if (const auto* text = std::get_if<swf::DefineText>(&body)) {
            c.kind = CharacterKind::StaticText, c.id = text->id, c.text = text;
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* field = std::get_if<swf::DefineEditText>(&body)) {
            c.kind = CharacterKind::EditText, c.id = field->id, c.edit_text = field;
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* button = std::get_if<swf::DefineButton2>(&body)) {
            c.kind = CharacterKind::Button, c.id = button->id, c.button = button;
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* sprite = std::get_if<swf::DefineSprite>(&body)) {
            c.kind = CharacterKind::Sprite, c.id = sprite->id, c.sprite = sprite;
            // Index into m_timelines, where 0 is the main timeline: the first sprite gets 1, the
            // second 2. It must be read before the push_back below, and the timelines must later
            // be built in the order of `sprites`.
            c.timeline = static_cast<int>(sprites.size()) + 1;
            sprites.push_back(sprite);
            TRY(dictionary.add(i, std::move(c)));
        } else if (const auto* e = std::get_if<swf::ExportAssets>(&body)) {
            // Kept for the end, when the ids can be checked against the whole dictionary.
            exports.push_back(e);
        } else if (const auto* bg = std::get_if<swf::SetBackgroundColor>(&body)) {
            movie->m_background = bg->color;
            // The stage is opaque whatever alpha the colour came with. If several such tags occur,
            // the last one sets the background.
            movie->m_background.a = 255;
        }
    }

    // Has to be pushed before any sprite's timeline, as main_timeline() takes the front element.
    movie->m_timelines.push_back(TRY(build_timeline(src.tags, src.frame_count, "main timeline")));
    for (const swf::DefineSprite* sprite : sprites) {
        const std::string where = "clip " + std::to_string(sprite->id);
        for (const swf::Tag& tag : sprite->tags)
            if (std::holds_alternative<swf::DefineSprite>(tag.body) ||
                std::holds_alternative<swf::DefineShape>(tag.body) ||
                std::holds_alternative<swf::DefineButton2>(tag.body) ||
                std::holds_alternative<swf::DefineEditText>(tag.body))
                return base::Error{where + ": holds a definition, which only the main timeline may",
                                   0};
        // One push for each sprite, in the order they were noted, which keeps the indices given
        // out above true.
        movie->m_timelines.push_back(TRY(build_timeline(sprite->tags, sprite->frame_count, where)));
    }

    // Timeline t belongs to sprites[t - 1], so timeline 3 is reported under the id of sprites[2].
    for (std::size_t t = 0; t < movie->m_timelines.size(); ++t)
        TRY(check_placements(movie->m_timelines[t], movie->m_characters,
                             t == 0 ? std::string("main timeline")
                                    : "clip " + std::to_string(sprites[t - 1]->id)));

    for (const auto& [id, c] : movie->m_characters) {
        if (c.kind != CharacterKind::Button)
            continue;
        // `button` is set wherever the kind is Button, so it needs no null test here.
        for (const swf::ButtonRecord& r : c.button->records) {
            const Character* shown = movie->find(r.character_id);
            if (!shown)
                return base::Error{"button " + std::to_string(id) + ": shows character " +
                                       std::to_string(r.character_id) + ", which is not defined",
                                   0};
            if (shown->kind == CharacterKind::Font)
                return base::Error{"button " + std::to_string(id) + ": shows a font", 0};
        }
    }
    for (const swf::ExportAssets* e : exports)
        for (const auto& asset : e->assets) {
            // Any defined character may be exported, fonts included, unlike in placements and
            // button records.
            if (!movie->find(asset.character_id))
                return base::Error{"export \"" + asset.name + "\" names character " +
                                       std::to_string(asset.character_id) +
                                       ", which is not defined",
                                   0};
            // A name exported twice ends up with the id of the later entry.
            movie->m_exports[asset.name] = asset.character_id;
        }
    // Converts to a pointer to const, so callers share the movie but cannot change it through this
    // pointer.
    return std::shared_ptr<const Movie>(std::move(movie));
}

} // namespace movie
