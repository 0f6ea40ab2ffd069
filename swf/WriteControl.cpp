// Writing buttons, sprites, placements, the other small tags, and the tag
// list with its headers.

#include "swf/Records.h"
#include "swf/TagCodec.h"
#include "swf/Write.h"

namespace swf {

// The body holds the id, a flag byte, the 16-bit action offset, the records closed by a zero byte,
// then one block per entry of the action list.
void write_body(BitWriter& w, const DefineButton2& t) {
    w.u16(t.id);
    w.u8(t.track_as_menu ? 0x01 : 0x00);
    std::size_t offset_at = w.size();
    // The offset counts from this field's own first byte, not from the start of the body. A button
    // without records but with actions stores 3: two bytes of offset and the zero byte that ends
    // the records. With no actions the field stays 0.
    w.u16(0); // action offset, patched below
    for (const auto& b : t.records) {
        // A record without states would read as the end of the records.
        VERIFY(b.states != 0 && (b.states & 0xF0) == 0);
        w.u8(b.states);
        w.u16(b.character_id);
        w.u16(b.depth);
        write_matrix(w, b.matrix);
        write_cxform_alpha(w, b.color_transform);
    }
    w.u8(0);
    if (t.actions.empty())
        return;
    VERIFY(w.size() - offset_at <= 0xFFFF);
    w.patch_u16(offset_at, static_cast<uint16_t>(w.size() - offset_at));
    for (std::size_t i = 0; i < t.actions.size(); ++i) {
        const auto& c = t.actions[i];
        auto actions = write_actions(c.actions);
        bool last = i + 1 == t.actions.size();
        VERIFY(actions.size() + 4 <= 0xFFFF);
        // The size covers this field and the conditions as well as the actions, so 10 bytes of
        // actions give 14. The last block stores 0 instead, which marks the end of the chain.
        w.u16(last ? 0 : static_cast<uint16_t>(actions.size() + 4));
        w.u16(c.conditions);
        w.bytes(actions);
    }
}

// A sprite's tags go through the same list writer as the movie's, so its body contains its own End
// tag and each nested tag has its own header.
void write_body(BitWriter& w, const DefineSprite& t) {
    w.u16(t.id);
    w.u16(t.frame_count);
    write_tag_list(w, t.tags);
}

void write_body(BitWriter& w, const PlaceObject2& t) {
    // Each bit says whether an optional is present, not whether its value is nonzero: a ratio of 0
    // is still flagged and written. The optional fields follow the depth in rising order of their
    // bits. A move with just a new matrix gives 0x05, then the depth, then the matrix.
    uint8_t flags = 0;
    flags |= t.clip_depth ? 0x40 : 0;
    flags |= t.name ? 0x20 : 0;
    flags |= t.ratio ? 0x10 : 0;
    flags |= t.color_transform ? 0x08 : 0;
    flags |= t.matrix ? 0x04 : 0;
    flags |= t.character_id ? 0x02 : 0;
    flags |= t.move ? 0x01 : 0;
    w.u8(flags);
    w.u16(t.depth);
    if (t.character_id)
        w.u16(*t.character_id);
    if (t.matrix)
        write_matrix(w, *t.matrix);
    if (t.color_transform)
        write_cxform_alpha(w, *t.color_transform);
    if (t.ratio)
        w.u16(*t.ratio);
    if (t.name)
        w.cstring(*t.name);
    if (t.clip_depth)
        w.u16(*t.clip_depth);
}

namespace {

// Visitor over the tag bodies. The exact overloads win over the template, which passes the larger
// tags on to their write_body functions.
struct BodyWriter {
    BitWriter& w;
    void operator()(const ShowFrame&) const {}
    void operator()(const SetBackgroundColor& t) const { write_rgb(w, t.color); }
    void operator()(const RemoveObject2& t) const { w.u16(t.depth); }
    void operator()(const DoAction& t) const { w.bytes(write_actions(t.actions)); }
    void operator()(const FrameLabel& t) const { w.cstring(t.name); }
    void operator()(const EnableDebugger2& t) const {
        w.u16(t.reserved);
        w.cstring(t.password_digest);
    }
    void operator()(const ExportAssets& t) const {
        VERIFY(t.assets.size() <= 0xFFFF);
        w.u16(static_cast<uint16_t>(t.assets.size()));
        for (const auto& a : t.assets) {
            w.u16(a.character_id);
            w.cstring(a.name);
        }
    }
    void operator()(const UnknownTag& t) const { w.bytes(t.body); }
    template <typename T> void operator()(const T& t) const { write_body(w, t); }
};

// There is no catch-all here, so a new kind of tag body does not compile until it is given a code.
struct CodeOf {
    uint16_t operator()(const ShowFrame&) const { return 1; }
    uint16_t operator()(const SetBackgroundColor&) const { return 9; }
    uint16_t operator()(const DefineShape& t) const { return t.version == 1 ? 2 : 22; }
    uint16_t operator()(const DefineMorphShape&) const { return 46; }
    uint16_t operator()(const DefineFont&) const { return 10; }
    uint16_t operator()(const DefineFontInfo2&) const { return 62; }
    uint16_t operator()(const DefineFont2&) const { return 48; }
    uint16_t operator()(const DefineText&) const { return 11; }
    uint16_t operator()(const DefineEditText&) const { return 37; }
    uint16_t operator()(const DefineButton2&) const { return 34; }
    uint16_t operator()(const DefineSprite&) const { return 39; }
    uint16_t operator()(const PlaceObject2&) const { return 26; }
    uint16_t operator()(const RemoveObject2&) const { return 28; }
    uint16_t operator()(const DoAction&) const { return 12; }
    uint16_t operator()(const ExportAssets&) const { return 56; }
    uint16_t operator()(const EnableDebugger2&) const { return 64; }
    uint16_t operator()(const FrameLabel&) const { return 43; }
    uint16_t operator()(const UnknownTag& t) const { return t.code; }
};

// A header packs a 10-bit code above a 6-bit length. Code 9 with 3 bytes becomes 576 + 3 = 0x0243.
// Length 0x3F is kept to announce a 32-bit length, so bodies of 63 bytes or more need the long
// form, and long_header asks for it on shorter ones.
void write_tag_header(BitWriter& w, uint16_t code, std::size_t length, bool long_header) {
    VERIFY(code < 0x400);
    if (length < 0x3F && !long_header) {
        w.u16(static_cast<uint16_t>((code << 6) | length));
        return;
    }
    VERIFY(length <= 0xFFFFFFFFu);
    w.u16(static_cast<uint16_t>((code << 6) | 0x3F));
    w.u32(static_cast<uint32_t>(length));
}

} // namespace

uint16_t tag_code(const Tag& tag) {
    return std::visit(CodeOf{}, tag.body);
}

void write_tag_list(BitWriter& w, const std::vector<Tag>& tags) {
    for (const auto& tag : tags) {
        uint16_t code = tag_code(tag);
        // End is implied by the end of the list; one inside would cut it short.
        VERIFY(code != static_cast<uint16_t>(TagCode::End));
        // The header comes first but needs the length, so each body is built in a writer of its
        // own. This also makes the body start on a byte boundary.
        BitWriter body;
        std::visit(BodyWriter{body}, tag.body);
        write_tag_header(w, code, body.size(), tag.long_header);
        w.bytes(body.data());
    }
    // Code 0 with length 0, so the whole header is zero.
    w.u16(0); // End
}

} // namespace swf
