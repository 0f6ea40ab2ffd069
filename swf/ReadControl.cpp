// Reading buttons, sprites, placements and the tag lists that frame them.

#include "swf/Read.h"
#include "swf/Records.h"
#include "swf/TagCodec.h"

#include <string>

namespace swf {

namespace {

// Takes everything left in the reader, so the caller must first narrow it to the bytes the action
// list owns.
base::Result<ActionList> read_rest_as_actions(BitReader& r) {
    std::size_t base = r.offset();
    auto bytes = TRY(r.bytes(r.remaining()));
    return read_actions(bytes, base);
}

// Each record opens with the distance to the next one, counted from its own size field; zero marks
// the last. A size of 10 means four bytes of size and conditions, then six of actions.
base::Result<std::vector<ButtonCondAction>> read_button_conditions(BitReader& r) {
    std::vector<ButtonCondAction> out;
    while (true) {
        std::size_t at = r.offset();
        uint16_t size = TRY(r.u16());
        ButtonCondAction c;
        c.conditions = TRY(r.u16());
        if (size == 0) {
            c.actions = TRY(read_rest_as_actions(r));
            out.push_back(std::move(c));
            return out;
        }
        // The lower bound comes first: below 4 the unsigned subtraction would wrap to a huge
        // length.
        if (size < 4 || size - 4u > r.remaining())
            return base::Error::at(at, "button condition size " + std::to_string(size) +
                                           " does not fit its record");
        BitReader body = TRY(r.sub(size - 4u, "button condition actions"));
        c.actions = TRY(read_rest_as_actions(body));
        out.push_back(std::move(c));
        // A nonzero size promises another record, so running out here is reported as that and not
        // as a truncated read.
        if (r.at_end())
            return base::Error::at(at, "last button condition has a nonzero size to the next");
    }
}

} // namespace

base::Result<DefineButton2> read_define_button2(BitReader& r) {
    DefineButton2 t;
    t.id = TRY(r.u16());
    uint8_t flags = TRY(r.u8());
    if (flags & 0xFE)
        return base::Error::at(r.offset() - 1, "button has reserved flag bits set");
    t.track_as_menu = flags & 0x01;
    // The action offset counts from its own field, so the position is noted before the field is
    // read. With no button records it must be 3: two bytes of offset and the zero that ends the
    // list.
    std::size_t offset_at = r.position();
    uint16_t action_offset = TRY(r.u16());
    while (true) {
        std::size_t at = r.offset();
        uint8_t states = TRY(r.u8());
        if (states == 0)
            break;
        if (states & 0xF0)
            return base::Error::at(at, "button record with blend mode, filters or reserved bits");
        ButtonRecord b;
        b.states = states;
        b.character_id = TRY(r.u16());
        b.depth = TRY(r.u16());
        b.matrix = TRY(read_matrix(r));
        b.color_transform = TRY(read_cxform_alpha(r));
        t.records.push_back(b);
    }
    // No actions follow. Any bytes left over are caught by the expect_end in read_tag_list.
    if (action_offset == 0)
        return t;
    // Checked rather than followed: bytes skipped over a gap would appear nowhere in the result.
    if (offset_at + action_offset != r.position())
        return base::Error::at(r.offset(), "button action offset " + std::to_string(action_offset) +
                                               " does not point right after the button records");
    t.actions = TRY(read_button_conditions(r));
    return t;
}

// Calls back into read_tag_list, which refuses a DefineSprite in sprite scope, so the recursion
// goes one level deep. The frame count is stored as read and not compared with the ShowFrame tags.
base::Result<DefineSprite> read_define_sprite(BitReader& r) {
    DefineSprite t;
    t.id = TRY(r.u16());
    t.frame_count = TRY(r.u16());
    t.tags = TRY(read_tag_list(r, TagScope::Sprite));
    return t;
}

// Flag bits say which optional fields are present, and the tests below follow the order of the
// fields in the record. Flags of 0x26 mean a character id, a matrix and a name; depth is there
// regardless.
base::Result<PlaceObject2> read_place_object2(BitReader& r) {
    PlaceObject2 t;
    uint8_t flags = TRY(r.u8());
    if (flags & 0x80)
        return base::Error::at(r.offset() - 1, "clip actions in a placement are not supported");
    t.move = flags & 0x01;
    t.depth = TRY(r.u16());
    if (flags & 0x02)
        t.character_id = TRY(r.u16());
    if (flags & 0x04)
        t.matrix = TRY(read_matrix(r));
    if (flags & 0x08)
        t.color_transform = TRY(read_cxform_alpha(r));
    if (flags & 0x10)
        t.ratio = TRY(r.u16());
    if (flags & 0x20)
        t.name = TRY(r.cstring());
    if (flags & 0x40)
        t.clip_depth = TRY(r.u16());
    return t;
}

namespace {

// A code without a case here keeps its bytes untouched in an UnknownTag, together with the code.
base::Result<TagBody> read_simple_body(uint16_t code, BitReader& r) {
    switch (static_cast<TagCode>(code)) {
    case TagCode::ShowFrame:
        return TagBody{ShowFrame{}};
    case TagCode::SetBackgroundColor:
        return TagBody{SetBackgroundColor{TRY(read_rgb(r))}};
    case TagCode::RemoveObject2:
        return TagBody{RemoveObject2{TRY(r.u16())}};
    case TagCode::DoAction:
        return TagBody{DoAction{TRY(read_rest_as_actions(r))}};
    case TagCode::FrameLabel:
        return TagBody{FrameLabel{TRY(r.cstring())}};
    case TagCode::EnableDebugger2: {
        EnableDebugger2 t;
        t.reserved = TRY(r.u16());
        t.password_digest = TRY(r.cstring());
        return TagBody{t};
    }
    case TagCode::ExportAssets: {
        uint16_t count = TRY(r.u16());
        // An asset takes at least three bytes, a two-byte id and the name's terminator, so 100
        // assets cannot fit in fewer than 300.
        if (std::size_t{count} * 3 > r.remaining())
            return r.error("export count " + std::to_string(count) + " exceeds the record");
        ExportAssets t;
        for (uint16_t i = 0; i < count; ++i) {
            ExportAssets::Asset a;
            a.character_id = TRY(r.u16());
            a.name = TRY(r.cstring());
            t.assets.push_back(std::move(a));
        }
        return TagBody{t};
    }
    default:
        break;
    }
    auto body = TRY(r.bytes(r.remaining()));
    return TagBody{UnknownTag{code, std::vector<uint8_t>(body.begin(), body.end())}};
}

// Works on a reader limited to one tag's body. Bytes a parser leaves unread are not noticed here
// but by read_tag_list afterwards.
base::Result<TagBody> read_body(uint16_t code, BitReader& r) {
    switch (static_cast<TagCode>(code)) {
    case TagCode::DefineShape:
        return TagBody{TRY(read_define_shape(r, 1))};
    case TagCode::DefineShape2:
        return TagBody{TRY(read_define_shape(r, 2))};
    case TagCode::DefineMorphShape:
        return TagBody{TRY(read_define_morph_shape(r))};
    case TagCode::DefineFont:
        return TagBody{TRY(read_define_font(r))};
    case TagCode::DefineFontInfo2:
        return TagBody{TRY(read_define_font_info2(r))};
    case TagCode::DefineFont2:
        return TagBody{TRY(read_define_font2(r))};
    case TagCode::DefineText:
        return TagBody{TRY(read_define_text(r))};
    case TagCode::DefineEditText:
        return TagBody{TRY(read_define_edit_text(r))};
    case TagCode::DefineButton2:
        return TagBody{TRY(read_define_button2(r))};
    case TagCode::DefineSprite:
        return TagBody{TRY(read_define_sprite(r))};
    case TagCode::PlaceObject2:
        return TagBody{TRY(read_place_object2(r))};
    default:
        return read_simple_body(code, r);
    }
}

// Must list the codes that read_body and read_simple_body have cases for. One missing here would
// count as unknown and so be let into sprites by allowed_in_sprite.
bool is_modelled(TagCode code) {
    switch (code) {
    case TagCode::ShowFrame:
    case TagCode::SetBackgroundColor:
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineMorphShape:
    case TagCode::DefineFont:
    case TagCode::DefineFontInfo2:
    case TagCode::DefineFont2:
    case TagCode::DefineText:
    case TagCode::DefineEditText:
    case TagCode::DefineButton2:
    case TagCode::DefineSprite:
    case TagCode::PlaceObject2:
    case TagCode::RemoveObject2:
    case TagCode::DoAction:
    case TagCode::ExportAssets:
    case TagCode::EnableDebugger2:
    case TagCode::FrameLabel:
        return true;
    default:
        return false;
    }
}

// Decided before the body is read, so a sprite inside a sprite is refused
// without descending into it.
bool allowed_in_sprite(uint16_t code) {
    switch (static_cast<TagCode>(code)) {
    case TagCode::ShowFrame:
    case TagCode::PlaceObject2:
    case TagCode::RemoveObject2:
    case TagCode::DoAction:
    case TagCode::FrameLabel:
        return true;
    default:
        // Codes without a parser are let through, and their bytes are kept raw.
        return !is_modelled(static_cast<TagCode>(code));
    }
}

std::string tag_label(uint16_t code) {
    const char* name = tag_name(code);
    return name != nullptr ? name : "tag " + std::to_string(code);
}

} // namespace

// Reads tags until End, which is consumed but not returned. Each body gets its own reader, so a
// parser cannot run into the next tag.
base::Result<std::vector<Tag>> read_tag_list(BitReader& r, TagScope scope) {
    std::vector<Tag> tags;
    while (true) {
        std::size_t at = r.offset();
        if (r.at_end())
            return r.error(scope == TagScope::Sprite ? "sprite ends without an End tag"
                                                     : "movie ends without an End tag");
        // The upper ten bits are the code, the lower six the length: 0x0243 is code 9 with 3
        // bytes.
        uint16_t header = TRY(r.u16());
        uint16_t code = header >> 6;
        uint32_t length = header & 0x3F;
        // 63 is the marker for a 32-bit length that follows, so a body of exactly 63 bytes needs
        // the long form too.
        bool long_form = length == 0x3F;
        if (long_form)
            length = TRY(r.u32());
        std::string label = tag_label(code);
        if (length > r.remaining())
            return base::Error::at(at, label + " tag length " + std::to_string(length) +
                                           " runs past the end (" + std::to_string(r.remaining()) +
                                           " bytes left)");
        BitReader body = TRY(r.sub(length, label));
        if (code == static_cast<uint16_t>(TagCode::End)) {
            if (length != 0)
                return base::Error::at(at, "End tag has a body");
            // In movie scope, bytes after End are left for the caller to judge.
            if (scope == TagScope::Sprite)
                TRY(r.expect_end("the sprite (after its End tag)"));
            return tags;
        }
        if (scope == TagScope::Sprite && !allowed_in_sprite(code))
            return base::Error::at(at, label + " is not allowed inside a sprite");
        auto parsed = read_body(code, body);
        if (parsed.is_error()) {
            // The inner offset is kept and the label put in front, so labels nest: a fault in a
            // sprite's actions names DefineSprite, then DoAction.
            auto e = parsed.release_error();
            return base::Error::at(e.offset, label + ": " + e.reason);
        }
        TRY(body.expect_end(label));
        // A long header is kept only where the short one would have done.
        tags.emplace_back(parsed.release_value(), long_form && length < 0x3F);
    }
}

} // namespace swf
