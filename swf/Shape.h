#pragma once

// Shapes as the format stores them: style arrays and a list of shape records
// (style changes, straight and curved edges), all coordinates in twips and
// the edges as deltas from the pen. The end-of-shape record is implied by
// the end of `records`.

#include "swf/Geometry.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace swf {

// Only solid fills occur in this movie; other fill types are refused by the
// reader with a reason.
struct FillStyle {
    static constexpr uint8_t kSolid = 0x00;
    uint8_t type = kSolid;
    Rgba color; // alpha is stored only in DefineShape3 and later; 255 otherwise
    bool operator==(const FillStyle&) const = default;
};

struct LineStyle {
    uint16_t width = 0; // twips
    Rgba color;
    bool operator==(const LineStyle&) const = default;
};

struct StyleSet {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const StyleSet&) const = default;
};

// STYLECHANGERECORD. Style indices are 1-based into the current style set,
// 0 meaning "none". `new_styles` is allowed in DefineShape2 and later only.
struct StyleChange {
    struct MoveTo {
        int32_t x = 0; // absolute, twips
        int32_t y = 0;
        bool operator==(const MoveTo&) const = default;
    };
    std::optional<MoveTo> move_to;
    std::optional<uint32_t> fill_style0;
    std::optional<uint32_t> fill_style1;
    std::optional<uint32_t> line_style;
    std::optional<StyleSet> new_styles;
    bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
    int32_t dx = 0;
    int32_t dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

struct CurvedEdge {
    int32_t control_dx = 0;
    int32_t control_dy = 0;
    int32_t anchor_dx = 0;
    int32_t anchor_dy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

// SHAPEWITHSTYLE (styles + records), or a glyph's SHAPE (no styles, one
// implied fill and no line: `styles` stays empty).
struct Shape {
    StyleSet styles;
    std::vector<ShapeRecord> records;
    bool operator==(const Shape&) const = default;
};

struct MorphFillStyle {
    uint8_t type = FillStyle::kSolid;
    Rgba start_color;
    Rgba end_color;
    bool operator==(const MorphFillStyle&) const = default;
};

struct MorphLineStyle {
    uint16_t start_width = 0;
    uint16_t end_width = 0;
    Rgba start_color;
    Rgba end_color;
    bool operator==(const MorphLineStyle&) const = default;
};

} // namespace swf
