#include "content/Regions.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

namespace content {

namespace {

struct Segment {
    Pt a, b;
};

Pt on_grid(Pt p) {
    return Pt{swf::px_to_twips(p.x) / 20.0, swf::px_to_twips(p.y) / 20.0};
}

// Where segments s and t cross, as a parameter along each (0..1), when
// they cross or touch; parallel segments are left alone (the artwork never
// lays two borders along one another).
bool crossing(const Segment& s, const Segment& t, double& u, double& v) {
    const double rx = s.b.x - s.a.x, ry = s.b.y - s.a.y;
    const double qx = t.b.x - t.a.x, qy = t.b.y - t.a.y;
    const double den = rx * qy - ry * qx;
    if (std::abs(den) < 1e-12)
        return false;
    const double wx = t.a.x - s.a.x, wy = t.a.y - s.a.y;
    u = (wx * qy - wy * qx) / den;
    v = (wx * ry - wy * rx) / den;
    constexpr double kSlack = 1e-9;
    return u >= -kSlack && u <= 1 + kSlack && v >= -kSlack && v <= 1 + kSlack;
}

using Key = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Merges points within kReach of one another into the first of them, on a
// grid of cells as wide as the reach.
class Joints {
  public:
    static constexpr double kReach = 0.08; // px, a little over one twip

    void add(Pt p) {
        if (m_joint.count(twips(p)))
            return;
        const auto [cx, cy] = cell(p);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto [first, last] = m_cells.equal_range({cx + dx, cy + dy});
                for (auto it = first; it != last; ++it)
                    if (std::hypot(it->second.x - p.x, it->second.y - p.y) < kReach) {
                        m_joint[twips(p)] = it->second;
                        return;
                    }
            }
        m_cells.emplace(std::pair{cx, cy}, p);
        m_joint[twips(p)] = p;
    }

    Pt at(Pt p) const {
        auto it = m_joint.find(twips(p));
        return it == m_joint.end() ? p : it->second;
    }

  private:
    static std::pair<int64_t, int64_t> twips(Pt p) {
        return {swf::px_to_twips(p.x), swf::px_to_twips(p.y)};
    }
    static std::pair<int64_t, int64_t> cell(Pt p) {
        return {static_cast<int64_t>(std::floor(p.x / kReach)),
                static_cast<int64_t>(std::floor(p.y / kReach))};
    }

    std::multimap<std::pair<int64_t, int64_t>, Pt> m_cells;
    std::map<std::pair<int64_t, int64_t>, Pt> m_joint;
};

Key key_of(Pt a, Pt b) {
    auto tw = [](double v) { return swf::px_to_twips(v); };
    Key forward{tw(a.x), tw(a.y), tw(b.x), tw(b.y)}, backward{tw(b.x), tw(b.y), tw(a.x), tw(a.y)};
    return std::min(forward, backward);
}

} // namespace

std::vector<ColouredEdge> coloured_edges(const std::vector<Polyline>& borders,
                                         const Colouring& fill_at) {
    std::vector<Segment> segments;
    for (const Polyline& line : borders)
        for (std::size_t i = 1; i < line.size(); ++i)
            if (!(line[i - 1] == line[i]))
                segments.push_back(Segment{line[i - 1], line[i]});

    // Cut every segment where another crosses it; both get the very same
    // point, so the pieces meet exactly.
    struct Cut {
        double t;
        Pt at;
        bool operator<(const Cut& o) const { return t < o.t; }
    };
    std::vector<std::vector<Cut>> cuts(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            double u = 0, v = 0;
            if (crossing(segments[i], segments[j], u, v)) {
                u = std::clamp(u, 0.0, 1.0);
                const Segment& s = segments[i];
                const Pt at = on_grid(Pt{s.a.x + (s.b.x - s.a.x) * u, s.a.y + (s.b.y - s.a.y) * u});
                cuts[i].push_back(Cut{u, at});
                cuts[j].push_back(Cut{std::clamp(v, 0.0, 1.0), at});
            }
        }

    // Points about a twip apart become one: where borders cross next to a
    // corner, the pieces between them would be too short to tell their
    // sides apart. (Borders that touch tangentially are another matter:
    // the artwork keeps its borders crossing at clear angles.)
    Joints joints;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        joints.add(on_grid(segments[i].a));
        joints.add(on_grid(segments[i].b));
        for (const Cut& c : cuts[i])
            joints.add(c.at);
    }

    std::vector<ColouredEdge> edges;
    std::set<Key> seen;
    constexpr double kSide = 0.02; // px, well inside the twip grid's 0.05
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        std::vector<Cut>& c = cuts[i];
        c.push_back(Cut{0, on_grid(s.a)});
        c.push_back(Cut{1, on_grid(s.b)});
        std::sort(c.begin(), c.end());
        for (std::size_t k = 1; k < c.size(); ++k) {
            const Pt a = joints.at(c[k - 1].at), b = joints.at(c[k].at);
            if (a == b || !seen.insert(key_of(a, b)).second)
                continue;
            const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, length = std::hypot(dx, dy);
            // Sample the original segment's middle, not the rounded one's:
            // a rounded piece may lean across a neighbouring border.
            const double mid = (c[k - 1].t + c[k].t) / 2;
            const Pt m{s.a.x + dx * mid, s.a.y + dy * mid};
            // Close to a border crossing at a shallow angle the other
            // border is near: step aside by a hundredth of the piece.
            const double side = std::min(kSide, length * (c[k].t - c[k - 1].t) * 0.01);
            const Pt n{-dy / length * side, dx / length * side};
            const uint32_t f0 = fill_at(Pt{m.x + n.x, m.y + n.y});
            const uint32_t f1 = fill_at(Pt{m.x - n.x, m.y - n.y});
            if (f0 != f1)
                edges.push_back(ColouredEdge{a, b, f0, f1});
        }
    }
    return edges;
}

Box box_of(const std::vector<ColouredEdge>& edges) {
    Box box;
    bool any = false;
    for (const ColouredEdge& e : edges)
        for (Pt p : {e.from, e.to}) {
            if (!any) {
                box = Box{p.x, p.y, p.x, p.y};
                any = true;
            }
            box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
            box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
        }
    return box;
}

void fit_to(std::vector<ColouredEdge>& edges, const Box& target) {
    const Box box = box_of(edges);
    if (box.xmax <= box.xmin || box.ymax <= box.ymin)
        return;
    const double sx = (target.xmax - target.xmin) / (box.xmax - box.xmin);
    const double sy = (target.ymax - target.ymin) / (box.ymax - box.ymin);
    auto map = [&](Pt p) {
        return on_grid(
            Pt{target.xmin + (p.x - box.xmin) * sx, target.ymin + (p.y - box.ymin) * sy});
    };
    for (ColouredEdge& e : edges) {
        e.from = map(e.from);
        e.to = map(e.to);
    }
}

void emit(ShapeBuilder& builder, const std::vector<ColouredEdge>& edges) {
    // Runs: each edge may be walked either way (swapping its fills).
    std::multimap<std::pair<int32_t, int32_t>, std::size_t> by_end;
    auto at = [](Pt p) { return std::pair{swf::px_to_twips(p.x), swf::px_to_twips(p.y)}; };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        by_end.emplace(at(edges[i].from), i);
        by_end.emplace(at(edges[i].to), i);
    }
    std::vector<bool> used(edges.size(), false);
    uint32_t fill0 = ~0u, fill1 = ~0u;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (used[start])
            continue;
        used[start] = true;
        ColouredEdge e = edges[start];
        if (e.fill0 != fill0 || e.fill1 != fill1) {
            builder.set_fill0(e.fill0);
            builder.set_fill1(e.fill1);
            fill0 = e.fill0;
            fill1 = e.fill1;
        }
        builder.move_to(e.from.x, e.from.y);
        builder.line_to(e.to.x, e.to.y);
        Pt pen = e.to;
        for (;;) {
            auto [first, last] = by_end.equal_range(at(pen));
            bool extended = false;
            for (auto it = first; it != last && !extended; ++it) {
                const std::size_t j = it->second;
                if (used[j])
                    continue;
                ColouredEdge next = edges[j];
                if (at(next.to) == at(pen)) {
                    std::swap(next.from, next.to);
                    std::swap(next.fill0, next.fill1);
                }
                if (next.fill0 != fill0 || next.fill1 != fill1)
                    continue;
                used[j] = true;
                builder.line_to(next.to.x, next.to.y);
                pen = next.to;
                extended = true;
            }
            if (!extended)
                break;
        }
    }
}

Polyline ellipse_arc(Pt centre, double rx, double ry, double from_deg, double to_deg,
                     double step_deg) {
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(to_deg - from_deg) / step_deg - 1e-9)));
    Polyline out;
    for (int i = 0; i <= pieces; ++i) {
        const double a = (from_deg + (to_deg - from_deg) * i / pieces) * std::numbers::pi / 180.0;
        out.push_back(Pt{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return out;
}

Polyline ellipse(Pt centre, double rx, double ry, double step_deg) {
    Polyline out = ellipse_arc(centre, rx, ry, 0, 360, step_deg);
    out.back() = out.front();
    return out;
}

Polyline closed(Polyline points) {
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

bool inside(const Polyline& polygon, Pt p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            in = !in;
    }
    return in;
}

} // namespace content
