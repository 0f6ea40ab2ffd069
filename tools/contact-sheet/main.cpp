// davizo-contact-sheet OUT.png
//
// Draws every static shape and static text of the movie, as the player
// reads it back from the written bytes, at twice its size on the stage's
// background, in rows, each under a label with its character id. The
// labels are set in Liberation Sans Bold from the font packages.
//
// The sheet in the repository is made by:
//   build/bin/davizo-contact-sheet docs/contact-sheet.png

#include "content/GlyphShape.h"
#include "content/GlyphSource.h"
#include "content/Movie.h"
#include "player/image/PngWriter.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/DrawShape.h"
#include "player/render/StaticText.h"
#include "swf/Read.h"
#include "swf/Units.h"
#include "swf/Write.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

// Used both for laying out the boxes and for the drawing matrix, which have to agree.
constexpr double kScale = 2;
constexpr int kSheetWidth = 1240;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 22;
constexpr uint16_t kLabelFont = 0xFFFF; // not a movie id

// Glyphs by font id and index: the movie's fonts, and the labels' digits.
class Glyphs final : public render::GlyphSource {
  public:
    // Decodes each glyph once, when its font is added. Adding a font id again overwrites the
    // glyphs at the same indices.
    void add(uint16_t font, const std::vector<swf::Glyph>& glyphs) {
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            m_glyphs[{font, static_cast<uint32_t>(i)}] = movie::decode_glyph(glyphs[i]);
    }
    // Gives null for an unknown glyph. The pointer leads into the map, whose nodes do not move
    // when more fonts are added, so it stays valid as long as this object does.
    const movie::ShapeGeometry* glyph(uint16_t font, uint32_t index) const override {
        auto it = m_glyphs.find({font, index});
        return it == m_glyphs.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::pair<uint16_t, uint32_t>, movie::ShapeGeometry> m_glyphs;
};

// Exactly one of `shape` and `text` is set. Both point into the movie's tags, so the movie must
// outlive the items.
struct Item {
    uint16_t id;
    const swf::DefineShape* shape = nullptr;
    const swf::DefineText* text = nullptr;
    swf::Rect bounds;
};

// "id 37" as a static text in the label font (digits 0-9 at indices 0-9).
swf::DefineText label(uint16_t id, const std::vector<int32_t>& advances) {
    // `advances` needs ten entries, one per digit. Id 37 becomes glyph 3 followed by glyph 7, each
    // with its own advance.
    swf::TextRecord line;
    line.font_id = kLabelFont;
    // 260 twips are 13 px, which fits in the label's 22 px. The advances that run() works out are
    // scaled to the same 260, so change them together.
    line.height = 260;
    line.color = swf::Rgba{40, 40, 40, 255};
    line.y_offset = 260;
    for (char c : std::to_string(id))
        line.glyphs.push_back(swf::GlyphEntry{static_cast<uint32_t>(c - '0'), advances[c - '0']});
    swf::DefineText text;
    text.records.push_back(line);
    return text;
}

int run(const char* out_path) {
    auto built = content::build_movie();
    if (built.is_error()) {
        std::fprintf(stderr, "davizo-contact-sheet: %s\n", built.error().reason.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = swf::write_movie(built.value());
    auto read = swf::read_movie(bytes);
    if (read.is_error()) {
        std::fprintf(stderr, "davizo-contact-sheet: reading the movie back: %s\n",
                     read.error().describe().c_str());
        return 1;
    }
    // The items collected below keep pointers into this movie, so `read` has to stay alive and
    // unchanged until the drawing is done.
    const swf::Movie& movie = read.value();

    Glyphs glyphs;
    std::vector<Item> items;
    // Fonts and items are gathered in one pass, whatever their order in the file, since no text is
    // drawn before all the glyphs are in place.
    for (const swf::Tag& tag : movie.tags) {
        if (auto* s = std::get_if<swf::DefineShape>(&tag.body))
            items.push_back(Item{s->id, s, nullptr, s->bounds});
        else if (auto* t = std::get_if<swf::DefineText>(&tag.body))
            items.push_back(Item{t->id, nullptr, t, t->bounds});
        else if (auto* f = std::get_if<swf::DefineFont>(&tag.body))
            glyphs.add(f->id, f->glyphs);
        else if (auto* f2 = std::get_if<swf::DefineFont2>(&tag.body))
            glyphs.add(f2->id, f2->glyphs);
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.id < b.id; });

    auto face = content::GlyphSource::open("Liberation Sans", "Bold");
    if (face.is_error()) {
        std::fprintf(stderr, "davizo-contact-sheet: %s\n", face.error().reason.c_str());
        return 1;
    }
    std::vector<swf::Glyph> digits;
    std::vector<int32_t> advances;
    // The digits are added in order, so that '0' lands at index 0 and '9' at index 9, where
    // label() looks them up.
    for (char c = '0'; c <= '9'; ++c) {
        auto g = face->glyph(static_cast<unsigned char>(c));
        if (g.is_error()) {
            std::fprintf(stderr, "davizo-contact-sheet: %s\n", g.error().reason.c_str());
            return 1;
        }
        digits.push_back(content::glyph_records(*g));
        // Scales from the 1024-unit em square to the label's height: an advance of 512 becomes 512
        // * 260 / 1024 = 130 twips.
        advances.push_back(static_cast<int32_t>(g->advance * 260 / 1024));
    }
    glyphs.add(kLabelFont, digits);

    // Rows: each item's box at twice its size under its label.
    struct Place {
        // The top left corner of an item's label, in sheet pixels.
        double x, y;
    };
    std::vector<Place> places;
    double x = kMargin, y = kMargin, row_height = 0;
    for (const Item& item : items) {
        const double w = swf::twips_to_px(item.bounds.xmax - item.bounds.xmin) * kScale;
        const double h =
            swf::twips_to_px(item.bounds.ymax - item.bounds.ymin) * kScale + kLabelHeight;
        // Starts a new row when the item would pass the right margin at 1240 - 16 = 1224. An item
        // too wide for any row stays where it is if it already stands at the row's start, which
        // avoids an empty row.
        if (x + w > kSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += row_height + kMargin;
            row_height = 0;
        }
        places.push_back(Place{x, y});
        // A narrow item still takes 40 px, which leaves room for its label before the next one.
        x += std::max(w, 40.0) + kMargin;
        row_height = std::max(row_height, h);
    }
    // The last row was never added to y, so its height is added here with the bottom margin.
    const int height = static_cast<int>(y + row_height + kMargin);

    raster::Bitmap sheet(kSheetWidth, height);
    sheet.fill(raster::premultiplied(0xF2, 0xFF, 0xFF, 255));
    raster::Rasterizer rasterizer;
    const movie::ColorTransform plain;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The matrix below subtracts the scaled box minimum. With xmin at 100 twips (5 px) and p.x
        // at 16, the shift is 16 - 5 * 2 = 6, and the corner lands at 5 * 2 + 6 = 16.
        const Place p = places[i];
        // The label is only moved, not scaled, so labels keep one size whatever kScale is.
        render::draw_static_text(label(item.id, advances), glyphs,
                                 movie::Matrix::translation(p.x, p.y), plain, sheet, rasterizer);
        // The item's box corner goes to the place, below the label.
        const movie::Matrix at{kScale,
                               0,
                               0,
                               kScale,
                               p.x - swf::twips_to_px(item.bounds.xmin) * kScale,
                               p.y + kLabelHeight - swf::twips_to_px(item.bounds.ymin) * kScale};
        if (item.shape)
            render::draw_shape(movie::decode_shape(*item.shape), at, plain, sheet, rasterizer);
        else
            render::draw_static_text(*item.text, glyphs, at, plain, sheet, rasterizer);
    }
    auto written = image::write_png(sheet, out_path);
    if (written.is_error()) {
        std::fprintf(stderr, "davizo-contact-sheet: %s\n", written.error().reason.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Wrong usage exits with 2, to tell it from a failure while making the sheet, which exits with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: davizo-contact-sheet OUT.png\n");
        return 2;
    }
    return run(argv[1]);
}
