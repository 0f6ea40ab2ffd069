// The movie listing. Each printer writes one line per field at the current
// indent; nested records (styles, edges, button records, sprite tags,
// actions) go one level deeper.

#include "swf/Dump.h"
#include "swf/Units.h"
#include "swf/Write.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace swf {

namespace {

// Gives the shortest decimal that reads back as the same double, regardless of locale: 0.5 prints
// as 0.5 and 12.0 as 12.
std::string num(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is built from the range it returns.
    return ec == std::errc{} ? std::string(buf, end) : "?";
}

std::string px(int32_t twips) {
    return num(twips_to_px(twips));
}

// Alpha is printed only on request; callers pass false where the listing shows plain RGB.
std::string hex_color(const Rgba& c, bool with_alpha) {
    char buf[16];
    if (with_alpha)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// The digit count is a minimum: 5 with four digits gives 0x0005, and a larger value is not cut.
std::string hex(unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

std::string rect(const Rect& r) {
    return "x " + px(r.xmin) + ".." + px(r.xmax) + " y " + px(r.ymin) + ".." + px(r.ymax) + " px";
}

// Prints the four fixed-point factors first, then the translation in pixels. The order is fixed
// and the numbers carry no labels.
std::string matrix(const Matrix& m) {
    return num(fixed_to_double(m.scale_x)) + " " + num(fixed_to_double(m.rotate_skew0)) + " " +
           num(fixed_to_double(m.rotate_skew1)) + " " + num(fixed_to_double(m.scale_y)) + " " +
           px(m.translate_x) + " " + px(m.translate_y);
}

// Each part starts with its own space, so callers append the result directly to a heading.
std::string cxform(const ColorTransform& c) {
    std::string s;
    // Multipliers are scaled by 256, so 256 prints as 1 and 128 as 0.5. The add terms below are
    // printed as plain integers.
    if (c.has_mult)
        s += " mult " + num(c.mult_r / 256.0) + " " + num(c.mult_g / 256.0) + " " +
             num(c.mult_b / 256.0) + " " + num(c.mult_a / 256.0);
    if (c.has_add)
        s += " add " + std::to_string(c.add_r) + " " + std::to_string(c.add_g) + " " +
             std::to_string(c.add_b) + " " + std::to_string(c.add_a);
    return s.empty() ? " none" : s;
}

// Builds the whole listing in one string. tags() walks a tag list and picks a print overload for
// each body through std::visit; the overloads write with line() and use nested() for deeper
// records. There is no catch-all overload, so a new tag type needs its own print to compile.
class Printer {
  public:
    // Moves the text out, so it has to be the last call on a printer.
    std::string take() { return std::move(m_out); }

    void line(const std::string& text) {
        // Two spaces per level: a line at depth 3 starts with six.
        m_out.append(static_cast<std::size_t>(m_depth) * 2, ' ');
        m_out += text;
        m_out += '\n';
    }

    // Serves both the main timeline and sprites, which come back here through print(DefineSprite).
    // The frame counter is local, so each sprite numbers its frames from 1 without disturbing the
    // outer count.
    void tags(const std::vector<Tag>& tags) {
        int frame = 1;
        bool frame_open = false;
        for (const auto& tag : tags) {
            // The heading waits for the first tag of a frame. A list that ends in ShowFrame
            // therefore gets no empty heading after it, while tags left after the last ShowFrame
            // still get one.
            if (!frame_open) {
                line("frame " + std::to_string(frame));
                frame_open = true;
            }
            ++m_depth;
            std::visit([&](const auto& body) { print(body); }, tag.body);
            --m_depth;
            // Tested after printing, so ShowFrame is listed inside the frame it closes. Two in a
            // row give a second frame holding only ShowFrame.
            if (std::holds_alternative<ShowFrame>(tag.body)) {
                ++frame;
                frame_open = false;
            }
        }
    }

  private:
    // Runs the body at once, one level deeper, and then restores the depth, so lambdas passed here
    // can capture locals by reference.
    void nested(auto&& body) {
        ++m_depth;
        body();
        --m_depth;
    }

    void actions(const ActionList& list) {
        nested([&] {
            for (const auto& a : list)
                line(format_action(a));
        });
    }

    // Styles are numbered from 1, because index 0 in a shape record means no style. The numbers
    // can thus be matched with the fill0, fill1 and line values printed by records().
    void styles(const StyleSet& set) {
        for (std::size_t i = 0; i < set.fills.size(); ++i)
            line("fill " + std::to_string(i + 1) + " solid " +
                 hex_color(set.fills[i].color, false));
        for (std::size_t i = 0; i < set.lines.size(); ++i)
            line("line " + std::to_string(i + 1) + " width " + px(set.lines[i].width) + " px " +
                 hex_color(set.lines[i].color, false));
    }

    // Edges are printed as the relative moves they store, not as absolute points, so a position
    // has to be summed from the last move.
    void records(const std::vector<ShapeRecord>& records) {
        for (const auto& record : records) {
            if (const auto* e = std::get_if<StraightEdge>(&record)) {
                line("line (" + px(e->dx) + ", " + px(e->dy) + ")");
            } else if (const auto* c = std::get_if<CurvedEdge>(&record)) {
                line("curve (" + px(c->control_dx) + ", " + px(c->control_dy) + ") (" +
                     px(c->anchor_dx) + ", " + px(c->anchor_dy) + ")");
            } else {
                // Whatever is neither kind of edge must be a style change; std::get throws if the
                // variant holds something else.
                const auto& s = std::get<StyleChange>(record);
                // Only the fields present are added. An index of 0 that is present still prints,
                // as in "fill0 0", which is different from a record that leaves the fill
                // unchanged.
                std::string text = "style";
                if (s.move_to)
                    text += " move (" + px(s.move_to->x) + ", " + px(s.move_to->y) + ")";
                if (s.fill_style0)
                    text += " fill0 " + std::to_string(*s.fill_style0);
                if (s.fill_style1)
                    text += " fill1 " + std::to_string(*s.fill_style1);
                if (s.line_style)
                    text += " line " + std::to_string(*s.line_style);
                if (s.new_styles)
                    text += " new styles";
                line(text);
                // Printed after the record's own line so that the new styles appear beneath it.
                // Their numbering starts again from 1, and later records refer to this set.
                if (s.new_styles)
                    nested([&] { styles(*s.new_styles); });
            }
        }
    }

    void glyphs(const std::vector<Glyph>& list) {
        // Glyphs count from 0, unlike the styles, in line with the zero-based glyph indices used
        // by text records.
        for (std::size_t i = 0; i < list.size(); ++i) {
            line("glyph " + std::to_string(i));
            nested([&] { records(list[i]); });
        }
    }

    void codes(const std::vector<uint16_t>& list) {
        std::string text = "codes";
        for (uint16_t c : list) {
            char buf[16];
            // Only visible ASCII gets its character shown: 0x41 prints as U+0041 'A'. Space,
            // control codes and anything from 0x7F up print the code alone, as does the quote
            // mark, which would blur the quoting.
            if (c > 0x20 && c < 0x7F && c != '\'')
                std::snprintf(buf, sizeof buf, " U+%04X '%c'", c, static_cast<char>(c));
            else
                std::snprintf(buf, sizeof buf, " U+%04X", c);
            text += buf;
        }
        line(text);
    }

    void print(const ShowFrame&) { line("ShowFrame"); }
    void print(const SetBackgroundColor& t) {
        line("SetBackgroundColor " + hex_color(t.color, false));
    }
    void print(const DefineShape& t) {
        // Any version other than 1 is listed as DefineShape2.
        line(std::string(t.version == 1 ? "DefineShape" : "DefineShape2") + " id " +
             std::to_string(t.id) + " bounds " + rect(t.bounds));
        nested([&] {
            styles(t.shape.styles);
            records(t.shape.records);
        });
    }
    void print(const DefineMorphShape& t) {
        line("DefineMorphShape id " + std::to_string(t.id));
        // Start and end values of a style share one line, joined by an arrow, while the two edge
        // lists are printed in turn under their own headings. Colors here include alpha.
        nested([&] {
            line("start bounds " + rect(t.start_bounds));
            line("end bounds " + rect(t.end_bounds));
            for (std::size_t i = 0; i < t.fills.size(); ++i)
                line("fill " + std::to_string(i + 1) + " solid " +
                     hex_color(t.fills[i].start_color, true) + " -> " +
                     hex_color(t.fills[i].end_color, true));
            for (std::size_t i = 0; i < t.lines.size(); ++i) {
                const auto& l = t.lines[i];
                line("line " + std::to_string(i + 1) + " width " + px(l.start_width) + " -> " +
                     px(l.end_width) + " px " + hex_color(l.start_color, true) + " -> " +
                     hex_color(l.end_color, true));
            }
            line("start edges");
            // A nested call inside another, which puts the edges two levels below the tag's line.
            nested([&] { records(t.start_edges); });
            line("end edges");
            nested([&] { records(t.end_edges); });
        });
    }
    void print(const DefineFont& t) {
        line("DefineFont id " + std::to_string(t.id) + ", " + std::to_string(t.glyphs.size()) +
             " glyphs");
        nested([&] { glyphs(t.glyphs); });
    }
    void print(const DefineFontInfo2& t) {
        line("DefineFontInfo2 font " + std::to_string(t.font_id) + " " + quoted(t.name));
        nested([&] {
            line("flags " + hex(t.flags, 2) + " language " + std::to_string(t.language));
            codes(t.codes);
        });
    }
    void print(const DefineFont2& t) {
        line("DefineFont2 id " + std::to_string(t.id) + " " + quoted(t.name) + ", " +
             std::to_string(t.glyphs.size()) + " glyphs");
        // The code list follows all the outlines; the entry at a given place in it belongs to the
        // glyph with the same index.
        nested([&] {
            line("flags " + hex(t.flags, 2) + " language " + std::to_string(t.language));
            glyphs(t.glyphs);
            codes(t.codes);
        });
    }
    void print(const DefineText& t) {
        line("DefineText id " + std::to_string(t.id) + " bounds " + rect(t.bounds));
        nested([&] {
            line("matrix " + matrix(t.matrix));
            for (const auto& r : t.records) {
                std::string text = "record";
                // Height is printed only together with a font, and shows as 0 if the record has a
                // font but no height. The other fields are tested one by one and left out when
                // absent.
                if (r.font_id)
                    text += " font " + std::to_string(*r.font_id) + " height " +
                            px(r.height.value_or(0)) + " px";
                if (r.color)
                    text += " color " + hex_color(*r.color, false);
                if (r.x_offset)
                    text += " x " + px(*r.x_offset) + " px";
                if (r.y_offset)
                    text += " y " + px(*r.y_offset) + " px";
                line(text);
                nested([&] {
                    for (const auto& g : r.glyphs)
                        line("glyph " + std::to_string(g.index) + " advance " + px(g.advance) +
                             " px");
                });
            }
        });
    }
    void print(const DefineEditText& t) {
        using E = DefineEditText;
        line("DefineEditText id " + std::to_string(t.id) + " bounds " + rect(t.bounds));
        nested([&] {
            // The names are printed in the order of this table, whatever the order of the bits. A
            // bit missing from the table leaves no trace in the listing, so a new flag has to be
            // added here to show up.
            static constexpr std::pair<uint16_t, const char*> kNames[] = {
                {E::kWordWrap, "word-wrap"}, {E::kMultiline, "multiline"},
                {E::kPassword, "password"},  {E::kReadOnly, "read-only"},
                {E::kAutoSize, "auto-size"}, {E::kNoSelect, "no-select"},
                {E::kBorder, "border"},      {E::kWasStatic, "was-static"},
                {E::kHtml, "html"},          {E::kUseOutlines, "use-outlines"},
            };
            std::string text = "flags";
            for (const auto& [bit, name] : kNames)
                if (t.has(bit))
                    text += std::string(" ") + name;
            line(text);
            if (t.font_id)
                line("font " + std::to_string(*t.font_id) + " height " + px(t.font_height) + " px");
            if (t.color)
                line("color " + hex_color(*t.color, true));
            if (t.max_length)
                line("max length " + std::to_string(*t.max_length));
            if (t.layout) {
                static constexpr const char* kAlign[] = {"left", "right", "center", "justify"};
                const auto& l = *t.layout;
                // The alignment is a stored number that may be out of range, so it is checked
                // before it indexes the four names; 4 and above print as a question mark.
                line(std::string("layout align ") + (l.align < 4 ? kAlign[l.align] : "?") +
                     " margins " + px(l.left_margin) + " " + px(l.right_margin) + " indent " +
                     px(l.indent) + " leading " + px(l.leading) + " px");
            }
            // Printed even when empty, unlike the optional text below, which appears only if the
            // tag has one.
            line("variable " + quoted(t.variable));
            if (t.initial_text)
                line("text " + quoted(*t.initial_text));
        });
    }
    void print(const DefineButton2& t) {
        line("DefineButton2 id " + std::to_string(t.id) +
             (t.track_as_menu ? " track-as-menu" : ""));
        nested([&] {
            for (const auto& r : t.records) {
                // The states are joined in a fixed order, each with a leading space: up and down
                // bits together give "record up down". With none of the four set, the word is
                // followed directly by the character.
                std::string states;
                if (r.states & ButtonRecord::kUp)
                    states += " up";
                if (r.states & ButtonRecord::kOver)
                    states += " over";
                if (r.states & ButtonRecord::kDown)
                    states += " down";
                if (r.states & ButtonRecord::kHit)
                    states += " hit";
                line("record" + states + " character " + std::to_string(r.character_id) +
                     " depth " + std::to_string(r.depth));
                nested([&] {
                    line("matrix " + matrix(r.matrix));
                    line("color transform" + cxform(r.color_transform));
                });
            }
            for (const auto& c : t.actions) {
                // The full condition mask is always shown as four hex digits. The release note is
                // added whenever that bit is set, even beside other conditions.
                line("on conditions " + hex(c.conditions, 4) +
                     (c.conditions & ButtonCondAction::kOverDownToOverUp ? " (release)" : ""));
                // actions() indents by itself, so the actions land one level below their condition
                // line.
                actions(c.actions);
            }
        });
    }
    void print(const DefineSprite& t) {
        // This is the count stored in the tag, not one taken from its contents, so it can differ
        // from the frame headings beneath it.
        line("DefineSprite id " + std::to_string(t.id) + ", " + std::to_string(t.frame_count) +
             " frames");
        // Frame headings land one level below the sprite's line and its tags two levels below,
        // since tags() indents each body once more.
        nested([&] { tags(t.tags); });
    }
    void print(const PlaceObject2& t) {
        line("PlaceObject2 depth " + std::to_string(t.depth) + (t.move ? " move" : ""));
        // A field that is absent prints no line, which keeps a move that changes only the matrix
        // distinct from one that also sets other values.
        nested([&] {
            if (t.character_id)
                line("character " + std::to_string(*t.character_id));
            if (t.matrix)
                line("matrix " + matrix(*t.matrix));
            if (t.color_transform)
                line("color transform" + cxform(*t.color_transform));
            if (t.ratio)
                line("ratio " + std::to_string(*t.ratio));
            if (t.name)
                line("name " + quoted(*t.name));
            if (t.clip_depth)
                line("clip depth " + std::to_string(*t.clip_depth));
        });
    }
    void print(const RemoveObject2& t) { line("RemoveObject2 depth " + std::to_string(t.depth)); }
    void print(const DoAction& t) {
        line("DoAction");
        actions(t.actions);
    }
    void print(const ExportAssets& t) {
        line("ExportAssets");
        nested([&] {
            for (const auto& a : t.assets)
                line("character " + std::to_string(a.character_id) + " as " + quoted(a.name));
        });
    }
    void print(const EnableDebugger2& t) {
        line("EnableDebugger2 password digest " + quoted(t.password_digest));
    }
    void print(const FrameLabel& t) { line("FrameLabel " + quoted(t.name)); }
    void print(const UnknownTag& t) {
        // A tag can have a known name and still be kept as raw bytes; the name is then added in
        // brackets. Only the size of the body is listed, not its contents.
        const char* name = tag_name(t.code);
        line("UnknownTag " + std::to_string(t.code) +
             (name != nullptr ? std::string(" (") + name + ")" : "") + ", " +
             std::to_string(t.body.size()) + " bytes");
    }

    std::string m_out;
    // Raised and lowered in pairs by tags() and nested(), so it is back at 0 after each top-level
    // call.
    int m_depth = 0;
};

} // namespace

std::string dump_movie(const Movie& movie, std::optional<std::size_t> file_length) {
    // Without a given length the movie is encoded in full just to measure it, so a caller that
    // knows the file's size saves that work. A given length is printed as it stands.
    std::size_t length = file_length ? *file_length : write_movie(movie).size();
    Printer p;
    p.line("FWS version " + std::to_string(movie.version) + ", file length " +
           std::to_string(length) + " bytes");
    const Rect& f = movie.frame_size;
    // Width and height are differences of the edges, so a frame whose xmin is not 0 still shows
    // its true size; the raw bounds follow in brackets.
    p.line("frame size " + px(f.xmax - f.xmin) + " x " + px(f.ymax - f.ymin) + " px (" + rect(f) +
           ")");
    // The rate is held in 256ths of a frame per second: 3072 prints as 12 and 3200 as 12.5.
    p.line("frame rate " + num(movie.frame_rate / 256.0) + " fps");
    // The stored header value, printed without comparing it with the number of ShowFrame tags
    // listed below.
    p.line("frame count " + std::to_string(movie.frame_count));
    p.tags(movie.tags);
    return p.take();
}

} // namespace swf
