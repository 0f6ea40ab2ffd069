#include "player/picture/FrameDrawer.h"

#include "player/picture/DrawWork.h"

#include "base/Utf8.h"
#include "player/picture/FieldMeasure.h"
#include "player/picture/FocusRing.h"
#include "player/render/ShowAll.h"
#include "player/stage/DisplayWalk.h"

#include "base/BitCast.h"
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace picture {

namespace {

// A 64-bit hash of everything that decides the picture, a word at a time:
// each word is mixed in with a multiply and its high bits folded down (the
// byte-wise FNV-1a before it was a chain of eight multiplies per word,
// three per cent of a playing tick).
class Fingerprint {
  public:
    void add(uint64_t value) {
        m_hash = (m_hash ^ value) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    void add(double value) { add(base::bit_cast<uint64_t>(value)); }
    void add(std::string_view text) {
        add(static_cast<uint64_t>(text.size()));
        for (std::size_t at = 0; at < text.size(); at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
            add(word);
        }
    }
    uint64_t value() const { return m_hash; }

  private:
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Adds the part of a field's text that decides its picture: all of a
// short line; of a long one what is laid out around its box, where it
// starts and the line's length (which places a centred line), so that a
// field holding megabytes is not read whole on every frame.
void add_shown_text(Fingerprint& print, const render::TextFieldView& view,
                    fonts::FontLibrary& fonts) {
    if (view.text.size() <= render::kWholeLineBytes && !view.scroll_anchor)
        return print.add(view.text);
    render::FieldLayout const layout = render::layout_text_field(view, fonts);
    std::size_t const first = layout.at.empty() ? 0 : layout.at.front();
    std::size_t const last = layout.at.empty() ? 0 : layout.at.back();
    print.add(static_cast<uint64_t>(view.text.size()));
    print.add(static_cast<uint64_t>(first));
    print.add(view.text.substr(first, last - first));
}

void add_item(Fingerprint& print, const stage::DrawItem& item, const render::TextFieldView* view,
              fonts::FontLibrary& fonts) {
    print.add(static_cast<uint64_t>(item.kind));
    print.add(static_cast<uint64_t>(item.instance_id));
    print.add(static_cast<uint64_t>(item.character != nullptr ? item.character->id : 0));
    print.add(static_cast<uint64_t>(item.ratio));
    for (double v : {item.matrix.a, item.matrix.b, item.matrix.c, item.matrix.d, item.matrix.tx,
                     item.matrix.ty})
        print.add(v);
    for (int i = 0; i < 4; ++i) {
        print.add(item.color.mult[i]);
        print.add(item.color.add[i]);
    }
    if (item.kind == movie::DrawKind::EditText) {
        add_shown_text(print, *view, fonts);
        print.add(static_cast<uint64_t>(item.caret));
        print.add(static_cast<uint64_t>(item.selection_begin));
        print.add(static_cast<uint64_t>(item.selection_end));
        print.add(static_cast<uint64_t>(item.focused));
        print.add(item.scroll);
        print.add(static_cast<uint64_t>(item.scroll_anchor ? *item.scroll_anchor + 1 : 0));
        // The caret's blink is left out: it is an item of its own (below),
        // so a blink redraws the caret's box, not the field's.
    }
}

// The caret of a focused field as an item of the picture: its place and
// whether it shows in its blink, with the box it paints in. `place` keeps
// the caret's place for the field as `field_print` last drew it, so a
// field at rest is not laid out again on every frame.
ShownItem caret_item(const stage::DrawItem& from, uint64_t field_print,
                     const render::TextFieldView& view, const movie::Matrix& matrix,
                     fonts::FontLibrary& fonts, raster::PixelBox reach, CaretPlace& place) {
    if (!place.known || place.field_print != field_print) {
        render::FieldLayout const layout = render::layout_text_field(view, fonts);
        std::optional<std::size_t> const caret = render::boundary_index(layout, view.caret);
        // A caret outside the part laid out is outside the box, where
        // nothing of it shows.
        place = {true, field_print, caret ? layout.x[*caret] : layout.left, layout.top,
                 layout.bottom};
    }
    Fingerprint print;
    print.add(field_print);
    print.add(static_cast<uint64_t>(from.caret_shown));
    // The one-pixel line is snapped to a pixel centre: a pixel either side
    // holds it.
    movie::Bounds const line{place.x - 1, place.top - 1, place.x + 1, place.bottom + 1};
    return {print.value(), device_box(line, matrix, reach)};
}

// The first `characters` code points of `text`.
std::string_view first_characters(std::string_view text, std::size_t characters) {
    return text.substr(0, base::advance_characters(text, 0, characters));
}

// A field without the focus shows its line from the left (unless it is
// aligned right or centred): past `shown` characters nothing is in its
// box, so nothing more is laid out.
render::TextFieldView field_view(const movie::Movie& movie, const stage::DrawItem& item,
                                 std::size_t shown) {
    render::TextFieldView view;
    view.definition = item.character->edit_text;
    describe_font(movie, *view.definition, view);
    const bool from_left = !view.definition->layout || view.definition->layout->align == 0;
    if (!item.focused && from_left) {
        view.text = first_characters(item.text, shown);
        view.scroll = item.scroll;
        view.blink = render::CaretBlink::Off;
        return view;
    }
    view.text = item.text;
    view.focus = item.focused ? render::Focus::Focused : render::Focus::None;
    view.caret = item.caret;
    // The selection runs from its anchor to the caret, whichever end that is.
    view.selection_anchor =
        item.caret == item.selection_begin ? item.selection_end : item.selection_begin;
    view.scroll = item.scroll;
    view.scroll_anchor = item.scroll_anchor;
    view.blink = item.caret_shown ? render::CaretBlink::On : render::CaretBlink::Off;
    return view;
}

// The first item, from the bottom, whose entries differ from the frame
// before's: the count of those below it that stayed as they were.
std::size_t first_changed_item(std::span<const ShownItem> before, std::span<const ShownItem> after,
                               std::span<const std::size_t> entries_end) {
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same].print == after[same].print)
        ++same;
    return static_cast<std::size_t>(std::upper_bound(entries_end.begin(), entries_end.end(), same) -
                                    entries_end.begin());
}

// Items `first` to `last` (excluded) that can paint inside `box`, marked drawn.
void collect_reaching(std::span<const render::DrawItem> items,
                      std::span<const raster::PixelBox> reach, std::size_t first, std::size_t last,
                      raster::PixelBox box, std::vector<bool>& drawn,
                      std::vector<render::DrawItem>& reaching) {
    reaching.clear();
    for (std::size_t i = first; i < last; ++i) {
        if (reach[i].overlaps(box)) {
            reaching.push_back(items[i]);
            drawn[i] = true;
        }
    }
}

// What a field's box can show at most, in characters: one to every
// kPixelsPerCharacter of its device pixels, and as many again as it is
// scrolled by (a pixel a character).
std::size_t shown_characters(const stage::DrawItem& from, const movie::Matrix& view) {
    movie::Bounds const box =
        view.apply(from.matrix.apply(movie::from_swf(from.character->edit_text->bounds)));
    double const pixels = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    double const most = std::clamp(pixels, 0.0, 1e9) / static_cast<double>(kPixelsPerCharacter) +
                        64 + std::clamp(from.scroll, 0.0, 1e9);
    return static_cast<std::size_t>(most);
}

} // namespace

FrameDrawer::FrameDrawer(const movie::Movie& movie) : m_glyphs(movie) {}

std::vector<raster::PixelBox> FrameDrawer::draw(stage::Stage& stage, int view_width,
                                                int view_height, Redraw redraw) {
    int const width = std::clamp(view_width, 0, raster::Bitmap::kMaxSide);
    int const height = std::clamp(view_height, 0, raster::Bitmap::kMaxSide);
    raster::PixelBox const whole{0, 0, width, height};

    std::vector<stage::DrawItem> walked;
    walked.reserve(m_shown.size()); // about as many as the last time
    stage::walk_display(stage, [&](const stage::DrawItem& item) {
        if (item.character != nullptr)
            walked.push_back(item);
    });

    const movie::Movie& movie = stage.movie();
    // The stage fitted into the device-sized view: the same fit as in
    // logical pixels, scaled, since the mapping is linear.
    movie::Matrix const view = render::show_all(width, height, movie.width(), movie.height());
    std::deque<render::TextFieldView> fields; // the items point into it
    std::vector<render::DrawItem> items;
    std::vector<ShownItem> shown;         // for the changed area: items and carets
    std::vector<raster::PixelBox> reach;  // what each of `items` can paint
    std::vector<std::size_t> entries_end; // where each item's entries in `shown` end
    items.reserve(walked.size());
    shown.reserve(walked.size());
    reach.reserve(walked.size());
    entries_end.reserve(walked.size());
    // The drawing budget (DrawWork.h): the items drawn, bottom first, until
    // the next would pass it.
    uint64_t const budget = draw_budget(width, height);
    m_work = 0;
    std::size_t cut = 0;
    // The weights kept are for a view of one size (an item's print leaves
    // the view out); those of this frame's items go into `weighed`.
    if (width != m_weighed_width || height != m_weighed_height)
        m_weighed.clear();
    m_weighed_width = width;
    m_weighed_height = height;
    std::unordered_map<uint64_t, uint64_t> weighed;
    weighed.reserve(walked.size());
    for (const stage::DrawItem& from : walked) {
        if (cut > 0) {
            ++cut;
            continue;
        }
        render::DrawItem item;
        item.matrix = view * from.matrix;
        item.color = from.color;
        const movie::Character& character = *from.character;
        const render::TextFieldView* field = nullptr;
        switch (from.kind) {
        case movie::DrawKind::Shape:
            if (!character.geometry)
                continue;
            item.content = render::ShapeItem{&*character.geometry};
            break;
        case movie::DrawKind::MorphShape:
            if (character.morph == nullptr)
                continue;
            item.content = render::MorphShapeItem{character.morph, from.ratio};
            break;
        case movie::DrawKind::StaticText:
            if (character.text == nullptr)
                continue;
            item.content = render::StaticTextItem{character.text, &m_glyphs};
            break;
        case movie::DrawKind::EditText:
            if (character.edit_text == nullptr)
                continue;
            field = &fields.emplace_back(field_view(movie, from, shown_characters(from, view)));
            item.content = render::EditTextItem{field};
            break;
        }
        std::optional<movie::Bounds> const local = m_bounds.local(from);
        raster::PixelBox const box =
            local ? device_box(*local, item.matrix, whole) : raster::PixelBox{};
        Fingerprint print;
        add_item(print, from, field, m_renderer.fonts());
        // An item as it was the frame before weighs what it weighed then:
        // most of a frame's items are, and weighing walks every edge.
        uint64_t work = 0;
        if (auto const known = m_weighed.find(print.value()); known != m_weighed.end()) {
            work = known->second;
        } else {
            const movie::ShapeGeometry* const outline =
                character.geometry ? &*character.geometry : nullptr;
            work = item_work(item, outline, box, budget - m_work);
        }
        if (work > budget - m_work) {
            cut = 1;
            continue;
        }
        m_work += work;
        weighed.emplace(print.value(), work);
        items.push_back(item);
        reach.push_back(box);
        shown.push_back({print.value(), reach.back()});
        if (from.kind == movie::DrawKind::EditText && from.focused)
            shown.push_back(caret_item(from, print.value(), *field, item.matrix, m_renderer.fonts(),
                                       reach.back(), m_caret_place));
        entries_end.push_back(shown.size());
    }
    m_weighed = std::move(weighed);
    m_items_cut = cut;
    if (cut > 0 && !m_over)
        stage.report({"frame tick " + std::to_string(stage.ticks()),
                      "the drawing budget (" + std::to_string(budget) +
                          " units a frame) ran out: " + std::to_string(cut) + " of " +
                          std::to_string(items.size() + cut) + " items were not drawn"});
    m_over = cut > 0;
    // Over all items, after them: an entry of its own past the items'.
    std::optional<FocusRing> const ring = focus_ring(stage.focus_ring(), view);
    if (ring)
        shown.push_back(ring->shown(whole));

    std::vector<raster::PixelBox> boxes;
    bool const same_size = m_picture.width() == width && m_picture.height() == height;
    if (redraw == Redraw::IfChanged && m_drawn && same_size) {
        boxes = changed_area(m_shown, shown);
        long long changed = 0;
        for (const raster::PixelBox& box : boxes)
            changed += box.area();
        // Past half the picture, one pass over all of it is cheaper than
        // setting up every item once per box.
        if (2 * changed <= whole.area()) {
            if (!boxes.empty()) {
                std::vector<bool> drawn(items.size(), false);
                std::size_t depth = std::min(
                    m_depth.next(first_changed_item(m_shown, shown, entries_end)), items.size());
                if (whole.area() > kMaxBackdropPixels)
                    depth = 0; // no second picture of that size

                update_backdrop(movie.background(), items, reach, shown, entries_end, depth, drawn);
                std::vector<render::DrawItem> reaching;
                for (const raster::PixelBox& box : boxes) {
                    collect_reaching(items, reach, depth, items.size(), box, drawn, reaching);
                    if (depth > 0) {
                        m_picture.copy(m_backdrop.picture, box);
                        m_renderer.draw_over(reaching, m_picture, box);
                    } else {
                        m_renderer.draw_region(movie.background(), reaching, m_picture, box);
                    }
                    if (ring)
                        paint_focus_ring(*ring, m_picture, box);
                }
                // What stays on screen untouched keeps its flattening: the
                // next box over it (a pointer move, then a tick) finds it.
                // What the backdrop holds is drawn again only when it
                // changes, seldom: it lets its flattening go rather than
                // keep it every frame.
                for (std::size_t i = depth; i < items.size(); ++i) {
                    if (!drawn[i])
                        m_renderer.keep(items[i]);
                }
                m_renderer.end_frame();
            }
            m_shown = std::move(shown);
            return boxes;
        }
    }
    m_backdrop = {};
    m_depth.reset();
    if (!same_size)
        m_picture = raster::Bitmap(width, height);
    m_renderer.draw_frame(movie.background(), items, m_picture);
    if (ring)
        paint_focus_ring(*ring, m_picture, whole);
    m_drawn = true;
    m_shown = std::move(shown);
    return {whole};
}

void FrameDrawer::update_backdrop(swf::Rgba background, std::span<const render::DrawItem> items,
                                  std::span<const raster::PixelBox> reach,
                                  std::span<const ShownItem> shown,
                                  std::span<const std::size_t> entries_end, std::size_t depth,
                                  std::vector<bool>& drawn) {
    if (depth == 0) {
        m_backdrop = {};
        return;
    }
    std::span<const ShownItem> const foot(shown.data(), entries_end[depth - 1]);
    std::vector<raster::PixelBox> boxes;
    if (m_backdrop.picture.width() != m_picture.width() ||
        m_backdrop.picture.height() != m_picture.height()) {
        m_backdrop.picture = raster::Bitmap(m_picture.width(), m_picture.height());
        boxes.push_back(m_backdrop.picture.box());
    } else {
        boxes = changed_area(m_backdrop.shown, foot);
    }
    std::vector<render::DrawItem> reaching;
    for (const raster::PixelBox& box : boxes) {
        collect_reaching(items, reach, 0, depth, box, drawn, reaching);
        m_renderer.draw_region(background, reaching, m_backdrop.picture, box);
    }
    m_backdrop.shown.assign(foot.begin(), foot.end());
}

} // namespace picture
