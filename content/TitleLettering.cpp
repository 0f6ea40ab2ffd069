// Shape 22: the game's title, "Jumpy Plates", in Liberation Serif Bold
// (metric-compatible with Times New Roman Bold). Each word is fitted to its
// span of the title box; ascenders and descenders are fitted to the box's
// top and bottom separately, so the tallest letter stands 42.35 px above
// the baseline and the deepest reaches 13.8 px below it.

#include "content/Artwork.h"
#include "content/GlyphShape.h"
#include "content/GlyphSource.h"
#include "content/ShapeBuilder.h"
#include "game/Characters.h"

#include <algorithm>
#include <cstdio>

namespace content {

namespace {

constexpr uint32_t kShadow = 0x000000;
constexpr uint32_t kFace = 0x993300;
constexpr double kBaseline = 15.35;
constexpr double kAscent = 42.35;
constexpr double kDescent = 13.8;
// The shadow is the face moved right and up.
constexpr double kShadowDx = 2.3;
constexpr double kShadowDy = -2.1;

struct Word {
    const char* letters;
    double from, to; // the face letters' extent, px
};

constexpr Word kWords[] = {{"Jumpy", -178.0, -2.15}, {"Plates", 16.1, 175.7}};

struct Letter {
    GlyphOutline outline;
    LetterPlacement at;
};

base::Result<std::vector<Letter>> lay_out() {
    GlyphSource source = TRY(GlyphSource::open("Liberation Serif", "Bold"));
    std::vector<Letter> letters;
    double top = 0, bottom = 0;
    for (const Word& word : kWords) {
        std::vector<Letter> laid;
        double pen = 0, ink_from = 0, ink_to = 0;
        for (const char* c = word.letters; *c; ++c) {
            GlyphOutline outline = TRY(source.glyph(static_cast<unsigned char>(*c)));
            EmBox box = outline.box();
            ink_from = laid.empty() ? pen + box.xmin : std::min(ink_from, pen + box.xmin);
            ink_to = laid.empty() ? pen + box.xmax : std::max(ink_to, pen + box.xmax);
            top = std::min(top, box.ymin);
            bottom = std::max(bottom, box.ymax);
            LetterPlacement at;
            at.origin_x = pen; // em units until the word's scale is known
            pen += outline.advance;
            laid.push_back(Letter{std::move(outline), at});
        }
        const double scale = (word.to - word.from) / (ink_to - ink_from);
        for (Letter& l : laid) {
            l.at.origin_x = word.from + (l.at.origin_x - ink_from) * scale;
            l.at.x_scale = scale;
            letters.push_back(std::move(l));
        }
    }
    VERIFY(top < 0 && bottom > 0);
    for (Letter& l : letters) {
        l.at.origin_y = kBaseline;
        l.at.up_scale = kAscent / -top;
        l.at.down_scale = kDescent / bottom;
    }
    return letters;
}

} // namespace

base::Result<swf::DefineShape> build_title_lettering() {
    const std::vector<Letter> letters = TRY(lay_out());
    // Eleven shadow letters, then eleven face letters over them, each its
    // own style set, last letter first.
    ShapeBuilder b({{solid(kShadow)}, {}});
    bool first = true;
    for (uint32_t colour : {kShadow, kFace}) {
        for (auto l = letters.rbegin(); l != letters.rend(); ++l) {
            if (!first)
                b.new_styles({{solid(colour)}, {}});
            first = false;
            LetterPlacement at = l->at;
            if (colour == kShadow) {
                at.origin_x += kShadowDx;
                at.origin_y += kShadowDy;
            }
            draw_letter(b, l->outline, at, 1);
        }
    }
    return b.finish(game::id::kTitleLettering, 2);
}

} // namespace content
