#include "player/stage/DisplayWalk.h"

#include "player/stage/Stage.h"
#include "swf/Units.h"

#include <algorithm>

namespace stage {

using movie::ColorTransform;
using movie::Matrix;

namespace {

// A field without the focus, not scrolled, shows the start of its line,
// its end or its middle, as it is aligned; past what its box holds nothing
// shows, so nothing more is copied (a field may show a 4 MiB variable,
// frame after frame).
bool shows_its_alignment(const Instance& field, bool focused) {
    return !focused && field.field_scroll == 0;
}

// The most characters the box can show: as many as fit its width at a
// tenth of the font's height each (no font's letters are narrower).
std::size_t characters_shown(const swf::DefineEditText& def) {
    const double width = std::max(0.0, swf::twips_to_px(def.bounds.xmax - def.bounds.xmin));
    const double narrowest = std::max(0.1, swf::twips_to_px(def.font_height) / 10);
    return static_cast<std::size_t>(std::min(width / narrowest, 1e7)) + 64;
}

void walk(Stage& stage, const Instance& parent, const Matrix& matrix, const ColorTransform& color,
          const std::function<void(const DrawItem&)>& visit) {
    const Instance* focus = stage.focused_field();
    for (const auto& [key, child] : parent.children) {
        const Instance& i = *child;
        if (!i.visible)
            continue;
        const Matrix m = matrix * i.matrix;
        const ColorTransform c = color * i.color;
        if (i.kind == InstanceKind::Clip || i.kind == InstanceKind::Button) {
            walk(stage, i, m, c, visit);
            continue;
        }
        DrawItem item;
        item.instance_id = i.id;
        item.character = i.character;
        item.matrix = m;
        item.color = c;
        switch (i.kind) {
        case InstanceKind::Shape:
            item.kind = movie::DrawKind::Shape;
            break;
        case InstanceKind::MorphShape:
            item.kind = movie::DrawKind::MorphShape;
            item.ratio = i.ratio;
            break;
        case InstanceKind::StaticText:
            item.kind = movie::DrawKind::StaticText;
            break;
        case InstanceKind::EditText: {
            item.kind = movie::DrawKind::EditText;
            item.focused = focus == &i;
            const swf::DefineEditText& def = *i.edit_text();
            ShownText shown = shows_its_alignment(i, item.focused)
                                  ? stage.field_text_part(i, characters_shown(def),
                                                          def.layout ? def.layout->align : 0)
                                  : stage.field_shown_text(i);
            item.text = shown.view;
            item.text_owner = std::move(shown.owner);
            // The buffer's caret applies while it shows the same text (the
            // buffer itself, as often as not: then nothing is compared).
            const std::string& buffer = i.field.text();
            const bool same =
                (item.text.data() == buffer.data() && item.text.size() == buffer.size()) ||
                item.text == buffer;
            item.caret = same ? i.field.caret() : item.text.size();
            item.selection_begin = same ? i.field.selection_begin() : item.caret;
            item.selection_end = same ? i.field.selection_end() : item.caret;
            item.caret_shown = item.focused && stage.caret_shown();
            // A text a script wrote since the last edit starts at the left.
            item.scroll = same ? i.field_scroll : 0;
            item.scroll_anchor = same ? i.field_scroll_anchor : std::nullopt;
            break;
        }
        default:
            break;
        }
        visit(item);
    }
}

} // namespace

void walk_display(Stage& stage, const std::function<void(const DrawItem&)>& visit) {
    const Instance& root = stage.root_instance();
    // The root's own matrix and colour seed the products, since walk() applies only those of
    // children.
    walk(stage, root, root.matrix, root.color, visit);
}

} // namespace stage
