/*
 * Finds which button or input field lies under a point. interactive_at walks the instance tree
 * from the topmost child down and asks button_hit about each visible button it reaches, while an
 * input field is tested by its box alone. button_hit carries the point through inverse matrices
 * into the space of each hit-state character, and character_hit tests it there, going into sprites
 * by recursion. Work is metered: each button gets an allowance, and a HitWork passed along from
 * button to button makes them share one limit for the whole search.
 */
#include "player/stage/HitTest.h"

#include "player/movie/TextLine.h"
#include "player/stage/Bounds.h"

#include <algorithm>
#include <vector>

namespace stage {

using movie::from_swf;
using movie::Matrix;
using movie::Point;

namespace {

constexpr int kMaxHitNesting = 8;
// A shape costs one test plus one for each full 64 edges: 63 edges cost 1, 640 cost 11.
constexpr std::size_t kEdgesPerTest = 64;

const movie::Character* record_character(const movie::Movie& movie, const swf::ButtonRecord& r) {
    return movie.find(r.character_id);
}

// Null when the character carries neither kind of font or the index is past its glyphs, so a text
// with a bad index just misses there.
const swf::Glyph* font_glyph(const movie::Character* font, uint32_t index) {
    if (!font)
        return nullptr;
    const std::vector<swf::Glyph>* glyphs = font->font    ? &font->font->glyphs
                                            : font->font2 ? &font->font2->glyphs
                                                          : nullptr;
    if (!glyphs || index >= glyphs->size())
        return nullptr;
    return &(*glyphs)[index];
}

// A static text takes the pointer where its glyphs are drawn, not across
// its stored box, which reaches further to the right than the glyphs.
bool static_text_hit(const movie::Movie& movie, const swf::DefineText& text, Point local) {
    // The box is in the text's outer space, so it is checked before the text matrix is undone, and
    // spares most points the glyph walk.
    if (!from_swf(text.bounds).contains(local))
        return false;
    auto inverse = from_swf(text.matrix).inverse();
    if (!inverse)
        return false;
    const Point p = inverse->apply(local);
    bool hit = false;
    movie::walk_text_line(text, [&](const movie::PlacedGlyph& g) {
        const movie::Character* font = movie.find(g.font_id);
        // The walk can't be stopped from here, so glyphs after a hit are skipped. A scale of zero
        // must not reach the divisions below.
        if (hit || !font || font->kind != movie::CharacterKind::Font || g.scale <= 0)
            return;
        if (const swf::Glyph* glyph = font_glyph(font, g.index))
            hit = movie::contains(movie::decode_glyph(*glyph),
                                  movie::Point{(p.x - g.x) / g.scale, (p.y - g.y) / g.scale});
    });
    return hit;
}

// What one button's test may still look at.
struct HitAllowance {
    std::size_t left = kMaxHitTests;
    // Set only when a test is refused, not when the last one is used up.
    bool cut = false;
};

bool character_hit(const movie::Movie& movie, const movie::Character& c, Point local,
                   uint16_t ratio, int nesting, HitAllowance& allowance) {
    if (allowance.left == 0) {
        allowance.cut = true;
        return false;
    }
    --allowance.left;
    // A shape's test walks its edges: a long outline counts for more.
    if (c.geometry) {
        std::size_t edges = 0;
        for (const movie::ShapeLayer& layer : c.geometry->layers)
            edges += layer.edges.size();
        // Taking at most what is left keeps the unsigned count from wrapping. The shape that uses
        // up the allowance is still tested; the next character is refused.
        allowance.left -= std::min(allowance.left, edges / kEdgesPerTest);
    }
    switch (c.kind) {
    case movie::CharacterKind::Shape:
        return movie::contains(*c.geometry, c.outline, movie::Point{local.x, local.y});
    case movie::CharacterKind::MorphShape:
        // The movie keeps each morph decoded at its start; a button's hit
        // shape is tested every tick the pointer rests on the window.
        if (ratio == 0 && c.geometry)
            return movie::contains(*c.geometry, c.outline, movie::Point{local.x, local.y});
        return movie::contains(movie::decode_morph(*c.morph, ratio),
                               movie::Point{local.x, local.y});
    case movie::CharacterKind::StaticText:
        return static_text_hit(movie, *c.text, local);
    case movie::CharacterKind::EditText:
        return from_swf(c.edit_text->bounds).contains(local);
    case movie::CharacterKind::Sprite: {
        if (nesting >= kMaxHitNesting)
            return false;
        // A clip in a hit state counts with what its first frame shows.
        const movie::Timeline& timeline = movie.timeline(c.timeline);
        for (const movie::DisplayOp& op : timeline.frames.front().ops) {
            const auto* const* place = std::get_if<const swf::PlaceObject2*>(&op);
            // Only placements that bring in a character count; moves and other operations are
            // passed over.
            if (!place || (*place)->move || !(*place)->character_id)
                continue;
            const movie::Character* inner = movie.find(*(*place)->character_id);
            Matrix m = (*place)->matrix ? from_swf(*(*place)->matrix) : Matrix{};
            // A matrix without an inverse, such as one scaled to zero, leaves nothing to hit.
            auto inverse = m.inverse();
            if (inner && inverse &&
                character_hit(movie, *inner, inverse->apply(local), (*place)->ratio.value_or(0),
                              nesting + 1, allowance))
                return true;
        }
        return false;
    }
    case movie::CharacterKind::Button:
    case movie::CharacterKind::Font:
        return false;
    }
    return false;
}

} // namespace

bool button_hit(const movie::Movie& movie, const Instance& button, Point stage_point,
                HitWork* work) {
    const Matrix button_matrix = full_matrix(button);
    HitAllowance allowance;
    // The inner min stops the subtraction from wrapping once the search has spent its limit; the
    // allowance is then 0 and the button's first test is refused.
    if (work)
        allowance.left =
            std::min(kMaxHitTests, kMaxHitSearch - std::min(kMaxHitSearch, work->tests));
    const std::size_t allowed = allowance.left;
    bool hit = false;
    for (const swf::ButtonRecord& r : button.character->button->records) {
        if (!(r.states & swf::ButtonRecord::kHit))
            continue;
        const movie::Character* c = record_character(movie, r);
        // The record's matrix applies first and the button's second, so the inverse of the product
        // takes a stage point straight to the character's space.
        auto inverse = (button_matrix * from_swf(r.matrix)).inverse();
        if (c && inverse &&
            character_hit(movie, *c, inverse->apply(stage_point), 0, 0, allowance)) {
            hit = true;
            break;
        }
    }
    if (work) {
        work->tests += allowed - allowance.left;
        // The count rises only for buttons that were cut short, and the first of them is the one
        // named.
        if (allowance.cut && work->cut++ == 0)
            work->cut_button = button.character->id;
    }
    return hit;
}

// The topmost button or input field under the point, in draw order.
Instance* interactive_at(const movie::Movie& movie, Instance& root, Point p, HitWork* work) {
    // Depth-first from the top: the last child drawn is tested first.
    struct Frame {
        Instance* clip;
        std::map<int32_t, std::unique_ptr<Instance>>::reverse_iterator next;
    };
    std::vector<Frame> stack{{&root, root.children.rbegin()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.clip->children.rend()) {
            stack.pop_back();
            continue;
        }
        // The iterator moves on before anything is pushed: push_back may reallocate the stack and
        // leave `top` dangling.
        Instance* i = (top.next++)->second.get();
        // Skipping a hidden clip skips everything inside it too.
        if (!i->visible)
            continue;
        if (i->kind == InstanceKind::Button) {
            // A miss lets the search go on to whatever lies beneath.
            if (button_hit(movie, *i, p, work))
                return i;
        } else if (i->kind == InstanceKind::Clip) {
            stack.push_back({i, i->children.rbegin()});
        } else if (i->is_input_field()) {
            auto inverse = full_matrix(*i).inverse();
            if (inverse && from_swf(i->edit_text()->bounds).contains(inverse->apply(p)))
                return i;
        }
    }
    return nullptr;
}

} // namespace stage
