#pragma once

// The tags this movie uses, as plain records. A Tag is one of them; a tag
// the library does not model is kept as Unknown with its body bytes, so a
// movie always reads back whole.

#include "swf/Action.h"
#include "swf/Geometry.h"
#include "swf/Shape.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace swf {

enum class TagCode : uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    DefineButton = 7,
    JPEGTables = 8,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DoAction = 12,
    DefineFontInfo = 13,
    DefineSound = 14,
    StartSound = 15,
    DefineButtonSound = 17,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    DefineBitsLossless = 20,
    DefineBitsJPEG2 = 21,
    DefineShape2 = 22,
    DefineButtonCxform = 23,
    Protect = 24,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineButton2 = 34,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    DefineFont2 = 48,
    ExportAssets = 56,
    ImportAssets = 57,
    EnableDebugger = 58,
    DoInitAction = 59,
    DefineVideoStream = 60,
    VideoFrame = 61,
    DefineFontInfo2 = 62,
    EnableDebugger2 = 64,
};

// "DefineShape2", ...; nullptr for a code not in the enum.
const char* tag_name(uint16_t code);

struct ShowFrame {
    bool operator==(const ShowFrame&) const = default;
};

struct SetBackgroundColor {
    Rgba color; // stored as RGB
    bool operator==(const SetBackgroundColor&) const = default;
};

// DefineShape (version 1) or DefineShape2 (version 2: more than 255 styles,
// new style sets inside the path).
struct DefineShape {
    uint8_t version = 1;
    uint16_t id = 0;
    Rect bounds;
    Shape shape;
    bool operator==(const DefineShape&) const = default;
};

struct DefineMorphShape {
    uint16_t id = 0;
    Rect start_bounds;
    Rect end_bounds;
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    std::vector<ShapeRecord> start_edges; // carries the style changes
    std::vector<ShapeRecord> end_edges;   // the same edges, moves only
    bool operator==(const DefineMorphShape&) const = default;
};

// A glyph: a shape with one implied fill (index 1) and no line.
using Glyph = std::vector<ShapeRecord>;

// DefineFont: glyph outlines only; names and codes come in DefineFontInfo2.
struct DefineFont {
    uint16_t id = 0;
    std::vector<Glyph> glyphs;
    bool operator==(const DefineFont&) const = default;
};

struct DefineFontInfo2 {
    static constexpr uint8_t kWideCodes = 0x01;
    static constexpr uint8_t kBold = 0x02;
    static constexpr uint8_t kItalic = 0x04;
    static constexpr uint8_t kAnsi = 0x08;
    static constexpr uint8_t kShiftJis = 0x10;
    static constexpr uint8_t kSmallText = 0x20;
    uint16_t font_id = 0;
    std::string name;  // stored with an 8-bit length, no terminator
    uint8_t flags = 0; // the flag byte as stored (see the constants)
    uint8_t language = 0;
    std::vector<uint16_t> codes; // one per glyph, ascending
    bool operator==(const DefineFontInfo2&) const = default;
};

// DefineFont2 without layout metrics (the movie carries none).
struct DefineFont2 {
    static constexpr uint8_t kHasLayout = 0x80;
    static constexpr uint8_t kShiftJis = 0x40;
    static constexpr uint8_t kSmallText = 0x20;
    static constexpr uint8_t kAnsi = 0x10;
    static constexpr uint8_t kWideOffsets = 0x08;
    static constexpr uint8_t kWideCodes = 0x04;
    static constexpr uint8_t kItalic = 0x02;
    static constexpr uint8_t kBold = 0x01;
    uint16_t id = 0;
    uint8_t flags = 0; // as stored; kHasLayout is refused by the reader
    uint8_t language = 0;
    std::string name;
    std::vector<Glyph> glyphs;
    std::vector<uint16_t> codes;
    bool operator==(const DefineFont2&) const = default;
};

struct GlyphEntry {
    uint32_t index = 0;
    int32_t advance = 0; // twips
    bool operator==(const GlyphEntry&) const = default;
};

struct TextRecord {
    std::optional<uint16_t> font_id; // with height
    std::optional<Rgba> color;       // RGB in DefineText
    std::optional<int16_t> x_offset;
    std::optional<int16_t> y_offset;
    std::optional<uint16_t> height; // twips, with font_id
    std::vector<GlyphEntry> glyphs;
    bool operator==(const TextRecord&) const = default;
};

struct DefineText {
    uint16_t id = 0;
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
    bool operator==(const DefineText&) const = default;
};

struct DefineEditText {
    // Flag bits of the 16-bit field, first stored byte in the high half.
    static constexpr uint16_t kHasText = 0x8000;
    static constexpr uint16_t kWordWrap = 0x4000;
    static constexpr uint16_t kMultiline = 0x2000;
    static constexpr uint16_t kPassword = 0x1000;
    static constexpr uint16_t kReadOnly = 0x0800;
    static constexpr uint16_t kHasTextColor = 0x0400;
    static constexpr uint16_t kHasMaxLength = 0x0200;
    static constexpr uint16_t kHasFont = 0x0100;
    static constexpr uint16_t kAutoSize = 0x0040;
    static constexpr uint16_t kHasLayout = 0x0020;
    static constexpr uint16_t kNoSelect = 0x0010;
    static constexpr uint16_t kBorder = 0x0008;
    static constexpr uint16_t kWasStatic = 0x0004;
    static constexpr uint16_t kHtml = 0x0002;
    static constexpr uint16_t kUseOutlines = 0x0001;

    struct Layout {
        uint8_t align = 0; // 0 left, 1 right, 2 centre, 3 justify
        uint16_t left_margin = 0;
        uint16_t right_margin = 0;
        uint16_t indent = 0;
        int16_t leading = 0;
        bool operator==(const Layout&) const = default;
    };

    uint16_t id = 0;
    Rect bounds;
    // The behaviour bits; the has- bits follow from the optionals below
    // and are set by the writer, so they need not be kept in step here
    // (the reader leaves them out: test the optionals, not these bits).
    uint16_t flags = 0;
    std::optional<uint16_t> font_id; // with font_height
    uint16_t font_height = 0;        // twips
    std::optional<Rgba> color;
    std::optional<uint16_t> max_length;
    std::optional<Layout> layout;
    std::string variable;
    std::optional<std::string> initial_text;

    bool has(uint16_t flag) const { return (flags & flag) != 0; }
    bool operator==(const DefineEditText&) const = default;
};

struct ButtonRecord {
    static constexpr uint8_t kUp = 0x01;
    static constexpr uint8_t kOver = 0x02;
    static constexpr uint8_t kDown = 0x04;
    static constexpr uint8_t kHit = 0x08;
    uint8_t states = 0;
    uint16_t character_id = 0;
    uint16_t depth = 0;
    Matrix matrix;
    ColorTransform color_transform; // CXFORMWITHALPHA
    bool operator==(const ButtonRecord&) const = default;
};

struct ButtonCondAction {
    // Bits of the 16-bit condition field as read little-endian.
    static constexpr uint16_t kIdleToOverUp = 0x0001;
    static constexpr uint16_t kOverUpToIdle = 0x0002;
    static constexpr uint16_t kOverUpToOverDown = 0x0004;
    static constexpr uint16_t kOverDownToOverUp = 0x0008; // the release
    static constexpr uint16_t kOverDownToOutDown = 0x0010;
    static constexpr uint16_t kOutDownToOverDown = 0x0020;
    static constexpr uint16_t kOutDownToIdle = 0x0040;
    static constexpr uint16_t kIdleToOverDown = 0x0080;
    static constexpr uint16_t kOverDownToIdle = 0x0100;
    // key press code in bits 9..15
    uint16_t conditions = 0;
    ActionList actions;
    bool operator==(const ButtonCondAction&) const = default;
};

struct DefineButton2 {
    uint16_t id = 0;
    bool track_as_menu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonCondAction> actions;
    bool operator==(const DefineButton2&) const = default;
};

struct PlaceObject2 {
    bool move = false;
    uint16_t depth = 0;
    std::optional<uint16_t> character_id;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> color_transform; // with alpha
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clip_depth;
    bool operator==(const PlaceObject2&) const = default;
};

struct RemoveObject2 {
    uint16_t depth = 0;
    bool operator==(const RemoveObject2&) const = default;
};

struct DoAction {
    ActionList actions;
    bool operator==(const DoAction&) const = default;
};

struct ExportAssets {
    struct Asset {
        uint16_t character_id = 0;
        std::string name;
        bool operator==(const Asset&) const = default;
    };
    std::vector<Asset> assets;
    bool operator==(const ExportAssets&) const = default;
};

// Lets a remote debugger attach, guarded by an MD5-crypt password digest.
struct EnableDebugger2 {
    uint16_t reserved = 0;
    std::string password_digest;
    bool operator==(const EnableDebugger2&) const = default;
};

struct FrameLabel {
    std::string name;
    bool operator==(const FrameLabel&) const = default;
};

struct UnknownTag {
    uint16_t code = 0;
    std::vector<uint8_t> body;
    bool operator==(const UnknownTag&) const = default;
};

struct Tag;

// DefineSprite: a clip with its own timeline of control tags.
struct DefineSprite {
    uint16_t id = 0;
    uint16_t frame_count = 0;
    std::vector<Tag> tags; // End implied
    bool operator==(const DefineSprite&) const;
};

using TagBody = std::variant<ShowFrame, SetBackgroundColor, DefineShape, DefineMorphShape,
                             DefineFont, DefineFontInfo2, DefineFont2, DefineText, DefineEditText,
                             DefineButton2, DefineSprite, PlaceObject2, RemoveObject2, DoAction,
                             ExportAssets, EnableDebugger2, FrameLabel, UnknownTag>;

struct Tag {
    TagBody body;
    // Written with the long (32-bit length) header even when short would do.
    bool long_header = false;

    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Tag> && std::is_constructible_v<TagBody, T>)
        Tag(T b, bool long_h = false)
        : body(std::move(b)), long_header(long_h) {}
    Tag() = default;
    bool operator==(const Tag&) const = default;
};

inline bool DefineSprite::operator==(const DefineSprite& o) const {
    return id == o.id && frame_count == o.frame_count && tags == o.tags;
}

} // namespace swf
