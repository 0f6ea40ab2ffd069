// Members and properties of instances, as scripts read and write them.
//
// _x and _y are kept to a twentieth of a pixel (rounded to the nearest
// twip), as the format stores positions. _xscale, _yscale and _rotation
// read back exactly as a script set them, also below 0; setting any of
// them rebuilds the matrix from the three (a scale below 0 mirrors, both
// below 0 turn by 180 degrees). Setting a number that is NaN leaves the
// property as it was. Property names are matched in any case, as the
// format's version 6 does, and so are variable and instance names.

#include "base/PortableMath.h"
#include "player/avm/Convert.h"
#include "player/stage/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace stage {

using movie::Bounds;
using movie::Matrix;
using movie::Point;

namespace {

// The position of a name is its property number, as get_property and set_property take it, so the
// order must match the Property enum below. Entries stay in lower case because property_index
// lowers only the name it is given.
constexpr std::array<std::string_view, 22> kPropertyNames = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse"};

enum Property : int {
    kX = 0,
    kY,
    kXScale,
    kYScale,
    kCurrentFrame,
    kTotalFrames,
    kAlpha,
    kVisible,
    kWidth,
    kHeight,
    kRotation,
    kTarget,
    kFramesLoaded,
    kName,
    kDropTarget,
    kUrl,
    kHighQuality,
    kFocusRect,
    kSoundBufTime,
    kQuality,
    kXMouse,
    kYMouse
};

// Names compare without regard to ASCII case, as the C locale's tolower
// (the only locale the player runs in) does, but inline: the library's is
// a call per character of every name a script looks up.
constexpr int lower(char c) {
    auto const u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

int property_index(std::string_view name) {
    if (name.empty() || name[0] != '_') // every property's name starts so
        return -1;
    for (std::size_t i = 0; i < kPropertyNames.size(); ++i) {
        std::string_view p = kPropertyNames[i];
        if (p.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < p.size() && same; ++k)
            same = lower(name[k]) == static_cast<unsigned char>(p[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

// For example 10.03 px is 200.6 twips, which rounds to 201 and comes back as 10.05 px.
double to_twips_precision(double px) {
    return std::round(px * 20.0) / 20.0;
}

void rebuild_matrix(Instance& i) {
    const double r = i.rotation * std::numbers::pi / 180.0;
    const double cos_r = base::cos(r), sin_r = base::sin(r);
    i.matrix.a = cos_r * i.xscale / 100.0;
    i.matrix.b = sin_r * i.xscale / 100.0;
    i.matrix.c = -sin_r * i.yscale / 100.0;
    i.matrix.d = cos_r * i.yscale / 100.0;
}

// A clip's width or height walks all of it: as many instances as the list
// holds, each read counted against the action budget like the actions.
std::optional<Bounds> charged_bounds(const Instance& i, ScriptQueue& scripts) {
    std::size_t visited = 0;
    auto bounds = local_bounds(i, &visited);
    scripts.charge(visited);
    return bounds;
}

} // namespace

bool NameLess::operator()(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        const int ca = lower(a[k]);
        const int cb = lower(b[k]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k]))
            return false;
    return true;
}

void set_timeline_matrix(Instance& i, const Matrix& m) {
    i.matrix = m;
    i.xscale = base::hypot(m.a, m.b) * 100.0;
    i.yscale = base::hypot(m.c, m.d) * 100.0;
    if (m.a * m.d - m.b * m.c < 0)
        i.yscale = -i.yscale;
    i.rotation = base::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

// The order of the lookups decides which meaning wins: the fixed names, then properties, then
// children, then variables. A child clip therefore hides a variable of the same name. A removed
// clip or an unknown name gives an empty Value.
avm::Value Stage::get_member(avm::ClipRef clip, std::string_view name) {
    Instance* i = lookup(clip.id);
    if (!i)
        return avm::Value();
    if (same_name(name, "_root") || same_name(name, "_level0"))
        return avm::Value(root());
    if (same_name(name, "_parent"))
        return i->parent ? avm::Value(avm::ClipRef{i->parent->id}) : avm::Value();
    if (int index = property_index(name); index >= 0)
        return get_property(clip, index);
    if (Instance* child = child_named(*i, name))
        return avm::Value(avm::ClipRef{child->id});
    auto it = i->variables.find(name);
    return it == i->variables.end() ? avm::Value() : it->second;
}

base::Status Stage::set_member(avm::ClipRef clip, std::string_view name, const avm::Value& value) {
    Instance* i = lookup(clip.id);
    if (!i)
        return {}; // writing into a removed clip goes nowhere
    // Properties are tried first, as in get_member, so a script cannot create a variable called
    // "_X" beside the property.
    if (int index = property_index(name); index >= 0)
        return set_property(clip, index, value);
    return m_display.set_variable(*i, name, value);
}

avm::Value Stage::get_property(avm::ClipRef clip, int index) {
    Instance* i = lookup(clip.id);
    if (!i)
        return avm::Value();
    const int total = i->timeline ? i->timeline->frame_count() : 1;
    switch (index) {
    case kX:
        return avm::Value(i->matrix.tx);
    case kY:
        return avm::Value(i->matrix.ty);
    case kXScale:
        return avm::Value(i->xscale);
    case kYScale:
        return avm::Value(i->yscale);
    case kCurrentFrame:
        return avm::Value(i->timeline ? i->frame : 1);
    case kTotalFrames:
    case kFramesLoaded:
        return avm::Value(total);
    case kAlpha:
        return avm::Value(i->color.mult[3] * 100.0);
    case kVisible:
        return avm::Value(i->visible);
    case kWidth:
    case kHeight: {
        auto local = charged_bounds(*i, m_scripts);
        if (!local)
            return avm::Value(0);
        Bounds r = i->matrix.apply(*local);
        return avm::Value(index == kWidth ? r.xmax - r.xmin : r.ymax - r.ymin);
    }
    case kRotation:
        return avm::Value(i->rotation);
    case kTarget:
        return avm::Value(target_path(clip));
    case kName:
        return avm::Value(i->name);
    case kDropTarget:
    case kUrl:
        return avm::Value("");
    case kHighQuality:
        return avm::Value(1);
    case kFocusRect:
        return avm::Value(1);
    case kSoundBufTime:
        return avm::Value(5);
    case kQuality:
        return avm::Value("HIGH");
    case kXMouse:
    case kYMouse: {
        Point p = m_pointer.position();
        if (auto inverse = full_matrix(*i).inverse())
            p = inverse->apply(p);
        return avm::Value(index == kXMouse ? p.x : p.y);
    }
    default:
        return avm::Value();
    }
}

base::Status Stage::set_property(avm::ClipRef clip, int index, const avm::Value& value) {
    if (index < 0 || index >= static_cast<int>(kPropertyNames.size()))
        return base::Error{"there is no property number " + std::to_string(index), 0};
    Instance* i = lookup(clip.id);
    if (!i)
        return {};
    if (index == kName) {
        return m_display.rename(*i, avm::to_string(value));
    }
    if (index == kVisible) {
        i->visible = avm::to_boolean(value);
        return {};
    }
    const double n = avm::to_number(value);
    if (std::isnan(n))
        return {};
    switch (index) {
    case kX:
        i->matrix.tx = to_twips_precision(n);
        break;
    case kY:
        i->matrix.ty = to_twips_precision(n);
        break;
    case kXScale:
        i->xscale = n, rebuild_matrix(*i);
        break;
    case kYScale:
        i->yscale = n, rebuild_matrix(*i);
        break;
    case kRotation: {
        double r = std::fmod(n, 360.0);
        if (r > 180)
            r -= 360;
        else if (r <= -180)
            r += 360;
        i->rotation = r;
        rebuild_matrix(*i);
        break;
    }
    case kWidth:
    case kHeight: {
        auto local = charged_bounds(*i, m_scripts);
        if (!local)
            return {};
        const double size = index == kWidth ? local->xmax - local->xmin : local->ymax - local->ymin;
        if (size <= 0)
            return {};
        (index == kWidth ? i->xscale : i->yscale) = n / size * 100.0;
        rebuild_matrix(*i);
        break;
    }
    case kAlpha:
        i->color.mult[3] = n / 100.0;
        i->script_colored = true;
        return {};
    default:
        return {}; // the rest cannot be written
    }
    i->script_transformed = true;
    return {};
}

} // namespace stage
