// Where instances are: their full matrices and colour transforms, and
// their bounds from the characters' stored bounds rectangles.

#include "player/stage/Bounds.h"

namespace stage {

using movie::Bounds;
using movie::ColorTransform;
using movie::from_swf;
using movie::Matrix;

namespace {

Bounds lerp(const Bounds& a, const Bounds& b, double t) {
    return {a.xmin + (b.xmin - a.xmin) * t, a.ymin + (b.ymin - a.ymin) * t,
            a.xmax + (b.xmax - a.xmax) * t, a.ymax + (b.ymax - a.ymax) * t};
}

} // namespace

// Starts with the instance's own matrix and puts each ancestor's on the left, so the nearest
// parent applies first and the main timeline's matrix last.
Matrix full_matrix(const Instance& instance) {
    Matrix m = instance.matrix;
    for (const Instance* p = instance.parent; p; p = p->parent)
        m = p->matrix * m;
    return m;
}

ColorTransform full_color(const Instance& instance) {
    ColorTransform c = instance.color;
    for (const Instance* p = instance.parent; p; p = p->parent)
        c = p->color * c;
    return c;
}

// Leaves out the instance's own matrix, which the caller applies. The walk does not look at
// whether a child is visible, so hidden ones count towards the box.
std::optional<Bounds> local_bounds(const Instance& i, std::size_t* visited) {
    if (visited)
        ++*visited;
    switch (i.kind) {
    case InstanceKind::Shape:
        return from_swf(i.character->shape->bounds);
    case InstanceKind::MorphShape:
        // A ratio of 0 gives the start shape's box and 65535 the end's; 13107 is a fifth of the
        // way (13107 / 65535.0 = 0.2).
        return lerp(from_swf(i.character->morph->start_bounds),
                    from_swf(i.character->morph->end_bounds), i.ratio / 65535.0);
    case InstanceKind::StaticText:
        return from_swf(i.character->text->bounds);
    case InstanceKind::EditText:
        return from_swf(i.character->edit_text->bounds);
    case InstanceKind::Button:
    case InstanceKind::Clip: {
        std::optional<Bounds> out;
        for (const auto& [key, child] : i.children) {
            auto inner = local_bounds(*child, visited);
            if (!inner)
                continue;
            // A child's box is in the child's coordinates, so its matrix must bring it into this
            // instance's before the boxes can be united.
            Bounds r = child->matrix.apply(*inner);
            out = out ? out->united(r) : r;
        }
        return out;
    }
    }
    return std::nullopt;
}

std::optional<Bounds> stage_bounds(const Instance& instance) {
    auto local = local_bounds(instance);
    if (!local)
        return std::nullopt;
    // full_matrix begins with the instance's own matrix, which local_bounds left out, so it is
    // applied exactly once.
    return full_matrix(instance).apply(*local);
}

} // namespace stage
