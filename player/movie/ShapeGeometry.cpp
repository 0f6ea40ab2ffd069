#include "player/movie/ShapeGeometry.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace movie {

namespace {

// Walks shape records the way the format defines them: the pen starts at
// the origin, moves are absolute, edges are deltas; style changes apply to
// the edges that follow. Indices past the style arrays of the current set
// are damaged input and read as "none" so that nothing indexes past them.
class PathWalker {
  public:
    PathWalker(ShapeGeometry& geometry, double unit) : m_geometry(geometry), m_unit(unit) {}

    ShapeLayer& start_layer() {
        m_geometry.layers.emplace_back();
        m_fill0 = m_fill1 = m_line = 0;
        return m_geometry.layers.back();
    }

    void apply(const swf::StyleChange& change) {
        if (change.move_to) {
            m_x = change.move_to->x;
            m_y = change.move_to->y;
        }
        ShapeLayer const& layer = m_geometry.layers.back();
        if (change.fill_style0)
            m_fill0 = checked(*change.fill_style0, layer.fills.size());
        if (change.fill_style1)
            m_fill1 = checked(*change.fill_style1, layer.fills.size());
        if (change.line_style)
            m_line = checked(*change.line_style, layer.lines.size());
    }

    void add_straight(const swf::StraightEdge& edge) {
        Edge out = styled();
        out.from = pen();
        m_x += edge.dx;
        m_y += edge.dy;
        out.to = out.control = pen();
        m_geometry.layers.back().edges.push_back(out);
    }

    void add_curved(const swf::CurvedEdge& edge) {
        Edge out = styled();
        out.curved = true;
        out.from = pen();
        m_x += edge.control_dx;
        m_y += edge.control_dy;
        out.control = pen();
        m_x += edge.anchor_dx;
        m_y += edge.anchor_dy;
        out.to = pen();
        m_geometry.layers.back().edges.push_back(out);
    }

    void walk(const std::vector<swf::ShapeRecord>& records, const swf::StyleSet* initial_styles);

  private:
    static uint32_t checked(uint32_t index, std::size_t count) {
        return index <= count ? index : 0;
    }
    Point pen() const {
        return {static_cast<double>(m_x) * m_unit, static_cast<double>(m_y) * m_unit};
    }
    Edge styled() const {
        Edge edge;
        edge.fill0 = m_fill0;
        edge.fill1 = m_fill1;
        edge.line = m_line;
        return edge;
    }

    ShapeGeometry& m_geometry;
    double m_unit;
    // 64 bits: a long run of damaged deltas cannot overflow the pen.
    int64_t m_x = 0;
    int64_t m_y = 0;
    uint32_t m_fill0 = 0;
    uint32_t m_fill1 = 0;
    uint32_t m_line = 0;
};

Fill to_fill(const swf::FillStyle& style) {
    return Fill{style.color};
}
Line to_line(const swf::LineStyle& style) {
    return Line{swf::twips_to_px(style.width), style.color};
}

void set_styles(ShapeLayer& layer, const swf::StyleSet& styles) {
    for (auto const& fill : styles.fills)
        layer.fills.push_back(to_fill(fill));
    for (auto const& line : styles.lines)
        layer.lines.push_back(to_line(line));
}

void PathWalker::walk(const std::vector<swf::ShapeRecord>& records,
                      const swf::StyleSet* initial_styles) {
    ShapeLayer& first = start_layer();
    if (initial_styles)
        set_styles(first, *initial_styles);
    for (auto const& record : records) {
        if (auto const* change = std::get_if<swf::StyleChange>(&record)) {
            // A new style set begins a layer drawn over the earlier ones; the
            // indices given in the same record already refer to the new set.
            if (change->new_styles) {
                ShapeLayer& layer = start_layer();
                set_styles(layer, *change->new_styles);
            }
            apply(*change);
        } else if (auto const* straight = std::get_if<swf::StraightEdge>(&record)) {
            add_straight(*straight);
        } else {
            add_curved(std::get<swf::CurvedEdge>(record));
        }
    }
    // Layers without edges draw nothing; drop them, but keep at least one.
    auto& layers = m_geometry.layers;
    std::erase_if(layers, [](ShapeLayer const& layer) { return layer.edges.empty(); });
    if (layers.empty())
        layers.emplace_back();
}

double mix(double start, double end, double t) {
    return start + (end - start) * t;
}

uint8_t mix_channel(uint8_t start, uint8_t end, double t) {
    return static_cast<uint8_t>(std::lround(std::clamp(mix(start, end, t), 0.0, 255.0)));
}

swf::Rgba mix_color(swf::Rgba start, swf::Rgba end, double t) {
    return {mix_channel(start.r, end.r, t), mix_channel(start.g, end.g, t),
            mix_channel(start.b, end.b, t), mix_channel(start.a, end.a, t)};
}

Point mix_point(Point start, Point end, double t) {
    return {mix(start.x, end.x, t), mix(start.y, end.y, t)};
}

// A straight edge as a curve, for pairing with a curved one.
Edge as_curve(Edge edge) {
    if (!edge.curved) {
        edge.control = mix_point(edge.from, edge.to, 0.5);
        edge.curved = true;
    }
    return edge;
}

// The end edge list's own geometry: moves and edges only, styles ignored.
std::vector<Edge> end_edges(const std::vector<swf::ShapeRecord>& records) {
    ShapeGeometry scratch;
    PathWalker walker(scratch, 1.0 / swf::kTwipsPerPixel);
    scratch.layers.emplace_back();
    for (auto const& record : records) {
        if (auto const* change = std::get_if<swf::StyleChange>(&record)) {
            swf::StyleChange move_only;
            move_only.move_to = change->move_to;
            walker.apply(move_only);
        } else if (auto const* straight = std::get_if<swf::StraightEdge>(&record)) {
            walker.add_straight(*straight);
        } else {
            walker.add_curved(std::get<swf::CurvedEdge>(record));
        }
    }
    return std::move(scratch.layers.back().edges);
}

} // namespace

ShapeGeometry decode_shape(const swf::DefineShape& shape) {
    ShapeGeometry geometry;
    PathWalker walker(geometry, 1.0 / swf::kTwipsPerPixel);
    walker.walk(shape.shape.records, &shape.shape.styles);
    geometry.bounds = from_swf(shape.bounds);
    return geometry;
}

ShapeGeometry decode_glyph(const swf::Glyph& glyph) {
    ShapeGeometry geometry;
    PathWalker walker(geometry, 1.0);
    swf::StyleSet implied;
    implied.fills.push_back(swf::FillStyle{});
    walker.walk(glyph, &implied);
    geometry.bounds = outline_bounds(geometry);
    return geometry;
}

ShapeGeometry decode_morph(const swf::DefineMorphShape& morph, uint16_t ratio) {
    double const t = ratio / 65535.0;
    ShapeGeometry geometry;
    ShapeLayer& layer = geometry.layers.emplace_back();
    for (auto const& fill : morph.fills)
        layer.fills.push_back(Fill{mix_color(fill.start_color, fill.end_color, t)});
    for (auto const& line : morph.lines) {
        layer.lines.push_back(
            Line{mix(swf::twips_to_px(line.start_width), swf::twips_to_px(line.end_width), t),
                 mix_color(line.start_color, line.end_color, t)});
    }

    // The start list carries the styles; walk it with the morph's own style
    // counts so that indices are checked against them.
    ShapeGeometry start;
    {
        PathWalker walker(start, 1.0 / swf::kTwipsPerPixel);
        ShapeLayer& start_layer = walker.start_layer();
        start_layer.fills = layer.fills;
        start_layer.lines = layer.lines;
        for (auto const& record : morph.start_edges) {
            if (auto const* change = std::get_if<swf::StyleChange>(&record))
                walker.apply(*change);
            else if (auto const* straight = std::get_if<swf::StraightEdge>(&record))
                walker.add_straight(*straight);
            else
                walker.add_curved(std::get<swf::CurvedEdge>(record));
        }
    }
    std::vector<Edge> const& from = start.layers.back().edges;
    std::vector<Edge> const to = end_edges(morph.end_edges);

    // Edges pair up in order. An end list with too few edges is damaged; the
    // unpaired start edges then stay where they are.
    for (std::size_t i = 0; i < from.size(); ++i) {
        Edge a = from[i];
        Edge b = i < to.size() ? to[i] : a;
        if (a.curved || b.curved) {
            a = as_curve(a);
            b = as_curve(b);
        }
        Edge edge = a;
        edge.from = mix_point(a.from, b.from, t);
        edge.control = mix_point(a.control, b.control, t);
        edge.to = mix_point(a.to, b.to, t);
        layer.edges.push_back(edge);
    }

    Bounds const start_bounds = from_swf(morph.start_bounds);
    Bounds const end_bounds = from_swf(morph.end_bounds);
    geometry.bounds = {
        mix(start_bounds.xmin, end_bounds.xmin, t), mix(start_bounds.ymin, end_bounds.ymin, t),
        mix(start_bounds.xmax, end_bounds.xmax, t), mix(start_bounds.ymax, end_bounds.ymax, t)};
    return geometry;
}

} // namespace movie
