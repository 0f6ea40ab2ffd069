// Shapes 3 to 7: the five shards of the burst plate. Each is a piece of the
// plate of shape 1 (its rim, edge band, well and lip, in the shard's own
// coordinates) cut out by a crack outline through the shard's key points;
// the cracks run in short jagged steps. Regions.h turns the plate's borders
// and the crack into shared edges.

#include "content/Artwork.h"
#include "content/Regions.h"
#include "content/ShapeBuilder.h"
#include "game/Characters.h"

#include <cmath>

namespace content {

namespace {

constexpr uint32_t kRimFace = 0xCCCC33;
constexpr uint32_t kRimEdge = 0x9C9C27;
constexpr uint32_t kWell = 0xFFCC66;
constexpr uint32_t kWellLip = 0xFFBD35;

// The plate as plate_shape() draws it, in the plate's coordinates, except
// that the edge band's inner arc and the lip's lower arc end by crossing
// the outline they meet (near the rim's tips, and near the well's ends)
// instead of touching it: pieces cut from tangent borders would be too
// thin to colour.
constexpr double kRimX = 74.7, kRimY = 29.6;
constexpr double kEdgeInnerX = 74.8, kEdgeInnerY = 26.4;
constexpr Pt kWellCentre{-1.2, -7.75};
constexpr double kWellX = 47.9, kWellY = 18.0, kLipX = 47.5, kLipY = 12.9 - -7.75;

void quadratic(Polyline& out, Pt control, Pt to) {
    const Pt from = out.back();
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0, u = 1 - t;
        out.push_back(Pt{u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                         u * u * from.y + 2 * u * t * control.y + t * t * to.y});
    }
}

// The outer outline: the ellipse with its top flattened between x 0 and 53.
Polyline plate_outline() {
    Polyline out = ellipse_arc({0, 0}, kRimX, kRimY, 180, 270);
    out.push_back({0.2, -29.6});
    out.push_back({24.1, -28.2});
    quadratic(out, {2 * 38.5 - (24.1 + 52.85) / 2, 2 * -25.7 - (-28.2 + -21.4) / 2},
              {52.85, -21.4});
    quadratic(out, {kRimX, -kRimY * 0.41421356}, {kRimX, 0});
    Polyline bottom = ellipse_arc({0, 0}, kRimX, kRimY, 0, 180);
    out.insert(out.end(), bottom.begin() + 1, bottom.end());
    return out;
}

enum class Part { None, Face, Edge, Well, Lip };

// The plate's borders, and its parts told by the same polygons, so that a
// point just beside a border is coloured by the border as drawn.
struct Plate {
    Polyline outline = plate_outline();
    Polyline edge_inner = ellipse({0, 0}, kEdgeInnerX, kEdgeInnerY);
    Polyline well = ellipse(kWellCentre, kWellX, kWellY);
    Polyline lip = ellipse(kWellCentre, kLipX, kLipY);

    Part part(Pt p) const {
        if (!inside(outline, p))
            return Part::None;
        if (inside(well, p))
            return Part::Well;
        if (p.y > kWellCentre.y && inside(lip, p))
            return Part::Lip;
        if (p.y > 0 && !inside(edge_inner, p))
            return Part::Edge;
        return Part::Face;
    }

    // The borders between the parts: the lower halves of the edge band's
    // and the lip's ellipses are the ones that separate anything.
    std::vector<Polyline> borders() const {
        return {outline, ellipse_arc({0, 0}, kEdgeInnerX, kEdgeInnerY, 0, 180), well,
                ellipse_arc(kWellCentre, kLipX, kLipY, 0, 180)};
    }
};

// A small deterministic sequence for the cracks' wobble: the movie is the
// same on every build.
class Wobble {
  public:
    explicit Wobble(uint32_t seed) : m_state(seed) {}
    double next() { // 0..1
        m_state = m_state * 1103515245u + 12345u;
        return ((m_state >> 8) & 0xFFFF) / 65535.0;
    }

  private:
    uint32_t m_state;
};

enum class Course { Jagged, Smooth, Stepped };

struct Run {
    Course course;
    std::vector<Pt> points; // key points, each run starting where the last ended
};

// The crack between two key points: steps of 1 to 7 px, each bent off the
// line by up to 1.6 px to one side or the other, now and then a small curl.
void crack(Polyline& out, Pt to, Course course, Wobble& wobble) {
    const Pt from = out.back();
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    if (course == Course::Smooth || length < 2) {
        out.push_back(to);
        return;
    }
    if (course == Course::Stepped) {
        const int steps = std::max(2, static_cast<int>(length / 6));
        for (int i = 1; i <= steps; ++i) {
            const Pt last = out.back();
            out.push_back({from.x + dx * i / steps, last.y});
            out.push_back({from.x + dx * i / steps, from.y + dy * i / steps});
        }
        return;
    }
    const double nx = -dy / length, ny = dx / length;
    double along = 0;
    int side = 1;
    while (true) {
        along += 1.0 + 6.0 * wobble.next();
        if (along >= length - 1.0)
            break;
        const double off = side * (0.3 + 1.3 * wobble.next());
        const Pt p{from.x + dx * along / length + nx * off,
                   from.y + dy * along / length + ny * off};
        out.push_back(p);
        if (wobble.next() < 0.12) { // a curl: a hook back and out again
            out.push_back({p.x + nx * side * 1.2 - dx / length * 0.8,
                           p.y + ny * side * 1.2 - dy / length * 0.8});
            out.push_back({p.x + nx * side * 1.6 + dx / length * 0.9,
                           p.y + ny * side * 1.6 + dy / length * 0.9});
        }
        side = -side;
    }
    out.push_back(to);
}

struct ShardPlan {
    uint16_t id;
    Box bounds;
    std::vector<uint32_t> fills; // stored order
    Pt plate_to_own;             // own = plate + this
    std::vector<Run> outline;    // closed; the parts beyond the rim are cut off by it
    std::vector<Pt> specks;      // centres of rim-coloured specks in the well, own coordinates
    uint32_t seed;
};

std::vector<ShardPlan> plans() {
    using C = Course;
    return {
        {game::id::kShard[0],
         {-43.9, -23.8, 43.9, 23.8},
         {kWell, kRimFace, kWellLip, kRimEdge},
         {-28.9, -5.7},
         {{C::Smooth, {{-48, 30}, {-48, 23.35}, {-43.9, 23.35}}},
          {C::Jagged, {{-41.1, 20.3}, {-31.3, 4.45}, {-25.3, -12.8}, {-12.3, -23.8}}},
          {C::Jagged, {{0.5, -19.9}, {12.7, -16.8}, {17.35, -12.8}}},
          {C::Smooth, {{30.5, -5.0}, {42.5, 0.6}, {43.9, 0.8}, {50, 0.8}, {50, 30}}}},
         {},
         3},
        {game::id::kShard[1],
         {-36.95, -17.45, 36.9, 22.6},
         {kWell, kRimFace, kWellLip, kRimEdge},
         {31.6, -6.5},
         {{C::Smooth, {{-42, 27}, {-42, 5.25}, {-36.95, 5.25}}},
          {C::Jagged, {{-34.45, 3.85}, {-20.5, 1.2}, {-7.6, -1.3}}},
          {C::Jagged, {{-6.8, -3.55}, {10.5, -10.5}, {26.25, -17.45}, {36.85, -13.6}}},
          {C::Jagged, {{36.9, -13.55}, {30.9, 9.45}, {21.1, 19.55}}},
          {C::Smooth, {{18.3, 22.6}, {18.3, 27}}}},
         {},
         4},
        {game::id::kShard[2],
         {-32.85, -19.45, 32.85, 19.45},
         {kRimEdge, kRimFace, kWellLip, kWell},
         {41.1, 7.5},
         {{C::Smooth, {{-40, -26}, {9.7, -26}, {9.7, -19.45}}},
          {C::Jagged, {{21.5, -15.0}, {32.85, -8.0}, {32.85, -3.55}}},
          {C::Stepped, {{2.15, 10.45}}},
          {C::Jagged, {{0.55, 16.45}, {-12.1, 11.45}, {-25.5, 17.85}, {-28, 19.25}}},
          {C::Smooth, {{-28, 26}, {-40, 26}}}},
         {{26.2, 0.9}},
         5},
        {game::id::kShard[3],
         {-25.45, -18.65, 25.5, 18.6},
         {kRimFace, kWell, kRimEdge},
         {-49.5, 11.4},
         {{C::Smooth, {{-19.5, -24}, {32, -24}, {32, 25}, {22.6, 25}, {22.6, 18.6}}},
          {C::Jagged, {{11.55, 15.65}, {2.95, 10.05}, {-2.55, 5.1}}},
          {C::Jagged, {{-13.5, 0.2}, {-25.45, -5.9}}},
          {C::Jagged, {{-14.0, -8.3}, {-16.5, -13.0}, {-19.5, -18.0}}},
          {C::Smooth, {{-19.5, -24}}}},
         {{-14.5, -3.2}, {-9.0, -1.0}},
         6},
        {game::id::kShard[4],
         {-33.05, -11.35, 33.1, 11.35},
         {kRimFace, kWell},
         {-0.9, 18.25},
         {{C::Smooth, {{-38, -16}, {38, -16}, {38, -7.95}, {33.1, -7.95}}},
          {C::Jagged, {{31.5, -4.0}, {31.1, 0.25}}},
          {C::Jagged, {{15.1, 0.25}, {8.35, 9.25}, {2.35, 11.35}, {-7.8, 6.55}, {-22.9, -1.75}}},
          {C::Jagged, {{-28.5, -5.0}, {-33.05, -8.65}}},
          {C::Smooth, {{-38, -8.65}, {-38, -16}}}},
         {{9.2, 6.2}},
         7},
    };
}

uint32_t index_of(const std::vector<uint32_t>& fills, uint32_t colour) {
    for (std::size_t i = 0; i < fills.size(); ++i)
        if (fills[i] == colour)
            return static_cast<uint32_t>(i + 1);
    return 0;
}

swf::DefineShape build_shard(const ShardPlan& plan, const Plate& plate) {
    auto own = [&](Pt p) { return Pt{p.x + plan.plate_to_own.x, p.y + plan.plate_to_own.y}; };
    auto shifted = [&](Polyline line) {
        for (Pt& p : line)
            p = own(p);
        return line;
    };

    Wobble wobble(plan.seed);
    Polyline cut{plan.outline.front().points.front()};
    for (const Run& run : plan.outline)
        for (const Pt& p : run.points)
            crack(cut, p, run.course, wobble);
    cut = closed(cut);

    std::vector<Polyline> specks;
    for (Pt c : plan.specks)
        specks.push_back(
            closed({{c.x - 0.8, c.y - 0.5}, {c.x + 0.9, c.y - 0.2}, {c.x - 0.1, c.y + 0.8}}));

    std::vector<Polyline> borders;
    for (const Polyline& line : plate.borders())
        borders.push_back(shifted(line));
    borders.push_back(cut);
    borders.insert(borders.end(), specks.begin(), specks.end());

    // A part the shard's palette lacks takes the colour of its neighbour.
    const uint32_t face = index_of(plan.fills, kRimFace), well = index_of(plan.fills, kWell);
    const uint32_t edge = index_of(plan.fills, kRimEdge), lip = index_of(plan.fills, kWellLip);
    auto colour = [&](Pt p) -> uint32_t {
        if (!inside(cut, p))
            return 0;
        for (const Polyline& s : specks)
            if (inside(s, p))
                return face;
        switch (plate.part(Pt{p.x - plan.plate_to_own.x, p.y - plan.plate_to_own.y})) {
        case Part::None:
            return 0;
        case Part::Face:
            return face;
        case Part::Edge:
            return edge ? edge : face;
        case Part::Well:
            return well;
        case Part::Lip:
            return lip ? lip : well;
        }
        return 0;
    };

    std::vector<ColouredEdge> edges = coloured_edges(borders, colour);
    fit_to(edges, plan.bounds);
    swf::StyleSet styles;
    for (uint32_t f : plan.fills)
        styles.fills.push_back(solid(f));
    ShapeBuilder b(styles);
    emit(b, edges);
    return b.finish(plan.id);
}

} // namespace

std::vector<swf::DefineShape> shards() {
    const Plate plate;
    std::vector<swf::DefineShape> out;
    for (const ShardPlan& plan : plans())
        out.push_back(build_shard(plan, plate));
    return out;
}

} // namespace content
