/*
 * Reads a TrueType font held in memory: read() checks the tables and picks a character map,
 * glyph_index() turns a character into a glyph number, and load_glyph() draws that glyph into a
 * GlyphOutlineBuilder and returns its advance in font units. Between these, append_glyph() gathers
 * points into one Outline, calling itself through append_composite() for glyphs built of others,
 * so the builder is not touched until the whole glyph has been decoded. The tables kept by read()
 * are views into m_file and hold only while its buffer stays in place.
 */
#include "player/fonts/TrueTypeFont.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace fonts {

namespace {

// Composite glyphs may nest; deeper than this is a damaged file, not a font.
constexpr int kMaxCompositeDepth = 8;
// Font units of any real glyph stay far inside this; a damaged one that
// leaves it is refused before its sums could overflow.
constexpr int64_t kMaxCoordinate = 1 << 20;

// The flags of a simple glyph's points and of a composite's components.
enum : uint8_t { kOnCurve = 1, kShortX = 2, kShortY = 4, kRepeat = 8, kSameX = 16, kSameY = 32 };
// Component flags, tested against a 16-bit word; the enum above is for the one-byte point flags,
// so equal values in the two mean different things.
enum : uint16_t {
    kWordArgs = 1,
    kXyValues = 2,
    kScale = 8,
    kMore = 32,
    kXyScale = 64,
    kTwoByTwo = 128,
    kUseMyMetrics = 512,
};

// Compares by subtraction because at + size could wrap: at 10 with the largest possible size would
// sum to 9 and seem to fit. A size of 0 passes even exactly at the end.
bool fits(std::span<const uint8_t> data, std::size_t at, std::size_t size) {
    return at <= data.size() && size <= data.size() - at;
}

// Callers check fits() first.
uint16_t u16(std::span<const uint8_t> data, std::size_t at) {
    // Font files are big-endian: bytes 0x01 0x02 give 0x0102.
    return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}
int16_t s16(std::span<const uint8_t> data, std::size_t at) {
    return static_cast<int16_t>(u16(data, at));
}
uint32_t u32(std::span<const uint8_t> data, std::size_t at) {
    return static_cast<uint32_t>(u16(data, at)) << 16 | u16(data, at + 2);
}

base::Error damaged(std::size_t at, const char* what) {
    return base::Error::at(at, std::string("damaged font: ") + what);
}

// 16.16 multiplication rounded as FreeType's FT_MulFix does, so composite
// glyphs with a scale land on the same font units.
int32_t mul_fix(int32_t a, int32_t b) {
    // Works on magnitudes and restores the sign afterwards, so halves round away from zero on both
    // sides: 3 times 0x8000 (one half) gives 2, and -3 gives -2. Shifting a negative product would
    // round the two sides differently.
    int64_t const product = static_cast<int64_t>(std::abs(a)) * std::abs(b);
    auto const magnitude = static_cast<int32_t>((product + 0x8000) >> 16);
    return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

// Integer halves truncated towards zero, as FreeType's outline walk divides.
int32_t middle(int32_t a, int32_t b) {
    // For example, 10 and 31 give 20, and -10 and -31 give -20.
    return (a + b) / 2;
}

} // namespace

base::Result<TrueTypeFont> TrueTypeFont::read(std::vector<uint8_t> file) {
    TrueTypeFont font;
    // The file is moved in before any span is taken, so the spans stored below view the font's own
    // buffer. Moving a std::vector hands over that buffer, which keeps them valid when the font is
    // moved out as the result.
    font.m_file = std::move(file);
    std::span<const uint8_t> const data(font.m_file);
    if (!fits(data, 0, 12))
        return damaged(0, "no table directory");
    uint32_t const version = u32(data, 0);
    if (version != 0x00010000 && version != 0x74727565) // 1.0 or 'true'
        return damaged(0, "not a TrueType font");
    uint16_t const tables = u16(data, 4);
    if (!fits(data, 12, static_cast<std::size_t>(tables) * 16))
        return damaged(12, "table directory past the end");
    std::span<const uint8_t> head, hhea, maxp, os2, cmap;
    for (uint16_t i = 0; i < tables; ++i) {
        std::size_t const entry = 12 + static_cast<std::size_t>(i) * 16;
        uint32_t const tag = u32(data, entry), offset = u32(data, entry + 8),
                       length = u32(data, entry + 12);
        // Applies to every directory entry, including tables that are not used here, so one bad
        // entry refuses the whole font. If a tag occurs twice, the later entry wins.
        if (!fits(data, offset, length))
            return damaged(entry, "table past the end");
        std::span<const uint8_t> const table = data.subspan(offset, length);
        switch (tag) {
        case 0x68656164:
            head = table;
            break; // 'head'
        case 0x68686561:
            hhea = table;
            break; // 'hhea'
        case 0x6D617870:
            maxp = table;
            break; // 'maxp'
        case 0x4F532F32:
            os2 = table;
            break; // 'OS/2'
        case 0x636D6170:
            cmap = table;
            break; // 'cmap'
        case 0x6C6F6361:
            font.m_loca = table;
            break;
        case 0x676C7966:
            font.m_glyf = table;
            break;
        case 0x686D7478:
            font.m_hmtx = table;
            break;
        default:
            break;
        }
    }
    // The sizes cover the furthest field read below: head up to its offset format at 50, hhea up
    // to its metric count at 34, maxp up to its glyph count at 4. OS/2 is optional, and the
    // remaining tables are checked once the counts are known.
    if (!fits(head, 0, 54) || !fits(hhea, 0, 36) || !fits(maxp, 0, 6) || cmap.empty())
        return damaged(12, "a required table is missing or short");
    font.m_units_per_em = u16(head, 18);
    if (font.m_units_per_em < 16 || font.m_units_per_em > 16384)
        return damaged(12, "units per em out of range");
    font.m_long_offsets = s16(head, 50) == 1;
    font.m_glyph_count = u16(maxp, 4);
    font.m_metric_count = u16(hhea, 34);
    // At least one metric is required because append_glyph() uses m_metric_count - 1 as the last
    // valid entry. Each entry is four bytes: the advance, then the left side bearing.
    if (font.m_metric_count == 0 ||
        !fits(font.m_hmtx, 0, static_cast<std::size_t>(font.m_metric_count) * 4))
        return damaged(12, "horizontal metrics missing");
    // The location table has one entry more than there are glyphs, since a glyph ends where the
    // next begins. With this checked here, glyph_data() can read entry index + 1 for the last
    // glyph too.
    std::size_t const offset_size = font.m_long_offsets ? 4 : 2;
    if (!fits(font.m_loca, 0, (static_cast<std::size_t>(font.m_glyph_count) + 1) * offset_size))
        return damaged(12, "glyph locations short");

    font.m_ascender = s16(hhea, 4);
    font.m_descender = s16(hhea, 6);
    // Falls back only when both hhea values are zero, first to one pair in OS/2 and then to the
    // other. The last pair is unsigned and its descent counts downwards, so it is negated to match
    // the others: 400 becomes -400.
    if (font.m_ascender == 0 && font.m_descender == 0 && fits(os2, 0, 78)) {
        font.m_ascender = s16(os2, 68); // the typographic values
        font.m_descender = s16(os2, 70);
        if (font.m_ascender == 0 && font.m_descender == 0) {
            font.m_ascender = u16(os2, 74); // the Windows values
            font.m_descender = -static_cast<int>(u16(os2, 76));
        }
    }

    // The Unicode map with the most characters: a full one (format 12) over
    // the basic plane's (format 4), as FreeType prefers.
    if (!fits(cmap, 0, 4))
        return damaged(0, "character map short");
    uint16_t const maps = u16(cmap, 2);
    if (!fits(cmap, 4, static_cast<std::size_t>(maps) * 8))
        return damaged(0, "character map directory short");
    for (uint16_t i = 0; i < maps; ++i) {
        uint16_t const platform = u16(cmap, 4 + i * 8), encoding = u16(cmap, 6 + i * 8);
        uint32_t const offset = u32(cmap, 8 + i * 8);
        bool const unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // An unsuitable map is passed over rather than refused, so a font fails only if no usable
        // map remains. The four bytes checked here hold the format and, for format 4, the length;
        // format 12 keeps its length further on and needs the second check.
        if (!unicode || !fits(cmap, offset, 4))
            continue;
        uint16_t const format = u16(cmap, offset);
        std::size_t length = 0;
        if (format == 4)
            length = u16(cmap, offset + 2);
        else if (format == 12 && fits(cmap, offset, 8))
            length = u32(cmap, offset + 4);
        else
            continue;
        // A lower format never replaces a higher one, whatever their order in the directory;
        // between two maps of the same format the later one wins.
        if (!fits(cmap, offset, length) || format < font.m_cmap_format)
            continue;
        font.m_cmap = cmap.subspan(offset, length);
        font.m_cmap_format = format;
    }
    if (font.m_cmap_format == 0)
        return damaged(0, "no Unicode character map");
    return font;
}

uint16_t TrueTypeFont::glyph_index(char32_t code) const {
    uint16_t const index = m_cmap_format == 12 ? format12_index(code) : format4_index(code);
    // A map may name a glyph the font does not have; that becomes 0, the missing glyph, just like
    // an unmapped character.
    return index < m_glyph_count ? index : 0;
}

uint16_t TrueTypeFont::format4_index(char32_t code) const {
    if (code > 0xFFFF || !fits(m_cmap, 0, 14))
        return 0;
    std::size_t const segments = u16(m_cmap, 6) / 2;
    // Four parallel arrays of 16-bit words, with one padding word after the ends. For 3 segments
    // they start at 14, 22, 28 and 34. Checking that the last array fits covers the other three.
    std::size_t const ends = 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                      ranges = deltas + segments * 2;
    if (!fits(m_cmap, ranges, segments * 2))
        return 0;
    // Segments are sorted by their end: the first that ends at or after
    // the code is the only one that may hold it.
    std::size_t low = 0, high = segments;
    // Finds the first end not below the code; low equals segments when there is none. A code that
    // falls in the gap before the found segment is then caught by its start.
    while (low < high) {
        std::size_t const mid = (low + high) / 2;
        if (u16(m_cmap, ends + mid * 2) < code)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == segments || u16(m_cmap, starts + low * 2) > code)
        return 0;
    uint16_t const delta = u16(m_cmap, deltas + low * 2);
    uint16_t const range = u16(m_cmap, ranges + low * 2);
    // Without a range offset the delta is added modulo 65536, which is how it can point downwards:
    // code 0x41 with delta 0xFFE4 gives 0x10025, cut to glyph 0x25.
    if (range == 0)
        return static_cast<uint16_t>(code + delta);
    // The range offset counts from the position of its own word, not from the start of the map.
    // With ranges at 34, segment 1, range 4 and a code 3 past the segment's start, the glyph is at
    // 34 + 2 + 4 + 6 = 46.
    std::size_t const at = ranges + low * 2 + range + (code - u16(m_cmap, starts + low * 2)) * 2;
    if (!fits(m_cmap, at, 2))
        return 0;
    uint16_t const glyph = u16(m_cmap, at);
    // A stored 0 means no glyph, so the delta must not be added to it.
    return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + delta);
}

uint16_t TrueTypeFont::format12_index(char32_t code) const {
    if (!fits(m_cmap, 0, 16))
        return 0;
    std::size_t const groups = u32(m_cmap, 12);
    if (!fits(m_cmap, 16, groups * 12))
        return 0;
    // Groups are 12 bytes: first code, last code, first glyph. They are sorted by code, so the
    // search can drop half each time; a code between two groups ends with 0.
    std::size_t low = 0, high = groups;
    while (low < high) {
        std::size_t const mid = (low + high) / 2;
        std::size_t const group = 16 + mid * 12;
        if (u32(m_cmap, group + 4) < code) {
            low = mid + 1;
        } else if (u32(m_cmap, group) > code) {
            high = mid;
        } else {
            // Glyphs run in step with the codes: a group from code 100 with first glyph 7 gives
            // glyph 10 for code 103. Results beyond 16 bits count as missing rather than being cut
            // to some other glyph.
            uint32_t const glyph = u32(m_cmap, group + 8) + (code - u32(m_cmap, group));
            return glyph <= 0xFFFF ? static_cast<uint16_t>(glyph) : 0;
        }
    }
    return 0;
}

base::Result<std::span<const uint8_t>> TrueTypeFont::glyph_data(uint16_t index) const {
    if (index >= m_glyph_count)
        return damaged(0, "glyph index past the font's glyphs");
    std::size_t start, end;
    if (m_long_offsets) {
        start = u32(m_loca, index * 4u);
        end = u32(m_loca, index * 4u + 4);
    } else {
        // Short offsets are stored halved: entries 50 and 58 mean bytes 100 to 116.
        start = u16(m_loca, index * 2u) * 2u;
        end = u16(m_loca, index * 2u + 2) * 2u;
    }
    // Equal offsets are valid and give an empty span, which append_glyph() takes as a glyph
    // without contours.
    if (end < start || !fits(m_glyf, start, end - start))
        return damaged(start, "glyph outside the glyph table");
    return m_glyf.subspan(start, end - start);
}

base::Result<int> TrueTypeFont::load_glyph(uint16_t index, GlyphOutlineBuilder& builder) const {
    Outline outline;
    // Any error leaves here, before the builder's first call. Bounds are not computed here either:
    // finish() is left to the caller.
    TRY(append_glyph(index, outline, 0, true));
    // FreeType puts the origin where the side bearing says it is, whatever
    // the outline's own left edge.
    int32_t const shift = outline.shift;

    std::size_t first = 0;
    // Contour ends are inclusive and strictly rising, so each contour has at least one point and
    // first never passes last.
    for (std::size_t last : outline.contour_ends) {
        auto point = [&](std::size_t i) {
            return Point{outline.points[i].x - shift, outline.points[i].y,
                         outline.points[i].on_curve};
        };
        Point start = point(first);
        std::size_t limit = last;
        std::size_t at = first;
        bool skip_first_step = false;
        if (!start.on_curve) {
            // A contour that begins off the curve starts at its last point
            // when that is on it, else midway between the two.
            Point const end = point(last);
            // When the last point becomes the start, limit steps back so that it is not drawn
            // twice. A contour of a single off-curve point finds itself as its end, takes the
            // other branch and keeps its limit.
            if (end.on_curve) {
                start = end;
                --limit;
            } else {
                start = Point{middle(start.x, end.x), middle(start.y, end.y), true};
            }
            skip_first_step = true; // the first point itself is still to come
        }
        builder.move_to(start.x, start.y);
        bool closed = false;
        // Normally at is the point already drawn, so the loop steps before reading. After an
        // off-curve start, the first point has not been used as a control yet, so the first round
        // reads it without stepping, and limit itself must still be allowed.
        while (skip_first_step ? at <= limit : at < limit) {
            if (!skip_first_step)
                ++at;
            skip_first_step = false;
            Point const p = point(at);
            if (p.on_curve) {
                builder.line_to(p.x, p.y);
                continue;
            }
            Point control = p;
            // Follows a run of off-curve points. Two in a row imply an on-curve point midway, so
            // each control but the last ends its curve there: controls at x 10 and 30 meet at 20.
            // A run that reaches the limit curves back to the start, which already closes the
            // contour.
            for (;;) {
                if (at >= limit) {
                    builder.conic_to(control.x, control.y, start.x, start.y);
                    closed = true;
                    break;
                }
                ++at;
                Point const next = point(at);
                if (next.on_curve) {
                    builder.conic_to(control.x, control.y, next.x, next.y);
                    break;
                }
                builder.conic_to(control.x, control.y, middle(control.x, next.x),
                                 middle(control.y, next.y));
                control = next;
            }
            if (closed)
                break;
        }
        // Without a closing curve the contour still needs its last side, because the builder does
        // not close it.
        if (!closed)
            builder.line_to(start.x, start.y);
        first = last + 1;
    }
    return outline.advance;
}

base::Status TrueTypeFont::append_glyph(uint16_t index, Outline& outline, int depth,
                                        bool use_metrics) const {
    // This also ends a glyph that includes itself, directly or through others.
    if (depth > kMaxCompositeDepth)
        return damaged(0, "composite glyphs nested too deep");
    std::span<const uint8_t> const data = TRY(glyph_data(index));
    if (!data.empty() && !fits(data, 0, 10))
        return damaged(0, "glyph header short");
    if (use_metrics) {
        // Past the long metrics only the left side bearings follow.
        std::size_t const metric = std::min<std::size_t>(index, m_metric_count - 1);
        outline.advance = u16(m_hmtx, metric * 4);
        std::size_t const bearing = index < m_metric_count
                                        ? metric * 4 + 2
                                        : m_metric_count * 4u + (index - m_metric_count) * 2u;
        int const left_bearing = fits(m_hmtx, bearing, 2) ? s16(m_hmtx, bearing) : 0;
        // The header's left edge minus the bearing: 50 and 30 give a shift of 20, which
        // load_glyph() subtracts so the edge lands on 30.
        outline.shift = data.empty() ? 0 : s16(data, 2) - left_bearing;
    }
    if (data.empty())
        return {}; // a glyph without contours: a space
    // A negative contour count marks a composite. The base below turns positions within the glyph
    // into file offsets for error messages.
    int16_t const contours = s16(data, 0);
    std::size_t const base = static_cast<std::size_t>(data.data() - m_file.data());
    if (contours >= 0)
        return append_simple(data, base, outline, contours);
    return append_composite(data, base, outline, depth);
}

base::Status TrueTypeFont::append_simple(std::span<const uint8_t> data, std::size_t base,
                                         Outline& outline, int16_t contours) const {
    // Skips the header: the contour count and the four bounds. The two extra bytes checked next
    // are the instruction length after the contour ends.
    std::size_t at = 10;
    if (!fits(data, at, static_cast<std::size_t>(contours) * 2 + 2))
        return damaged(base, "contour ends past the glyph");
    std::size_t const first_point = outline.points.size();
    std::size_t count = 0;
    for (int16_t i = 0; i < contours; ++i) {
        // Stored ends are inclusive, so adding 1 gives the number of points so far: ends 3 and 7
        // mean 4 and then 8 points. A repeated end would make an empty contour and is refused.
        std::size_t const end = static_cast<std::size_t>(u16(data, at)) + 1;
        if (end < count || (i > 0 && end == count))
            return damaged(base + at, "contour ends out of order");
        count = end;
        // Ends are stored relative to the whole outline, because earlier components may already
        // have added points: end 3 after 10 points becomes 13.
        outline.contour_ends.push_back(first_point + end - 1);
        at += 2;
    }
    std::size_t const instructions = u16(data, at);
    // Instructions are stepped over, not run.
    at += 2 + instructions;
    if (!fits(data, at, 0))
        return damaged(base, "instructions past the glyph");

    std::vector<uint8_t> flags;
    flags.reserve(count);
    // Flags are run-length coded, and a repeat byte of 3 stands for 4 points in all. They must all
    // be unpacked first, since the coordinates begin only where the flags end.
    while (flags.size() < count) {
        if (!fits(data, at, 1))
            return damaged(base + at, "point flags past the glyph");
        uint8_t const flag = data[at++];
        std::size_t repeat = 1;
        if (flag & kRepeat) {
            if (!fits(data, at, 1))
                return damaged(base + at, "point flags past the glyph");
            repeat += data[at++];
        }
        if (repeat > count - flags.size())
            return damaged(base + at, "point flags repeat past the points");
        flags.insert(flags.end(), repeat, flag);
    }
    // Coordinates are deltas: bytes with a sign flag, words, or "same as before".
    auto read_axis = [&](uint8_t short_bit, uint8_t same_bit, auto store) -> base::Status {
        int64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            uint8_t const flag = flags[i];
            if (flag & short_bit) {
                if (!fits(data, at, 1))
                    return damaged(base + at, "coordinates past the glyph");
                // The same bit has two meanings: with a one-byte delta it is the sign (set means
                // plus), without one it says that the coordinate does not change. From 100, a byte
                // of 20 with the bit set gives 120.
                value += (flag & same_bit) ? data[at] : -data[at];
                at += 1;
            } else if (!(flag & same_bit)) {
                if (!fits(data, at, 2))
                    return damaged(base + at, "coordinates past the glyph");
                value += s16(data, at);
                at += 2;
            }
            if (value > kMaxCoordinate || value < -kMaxCoordinate)
                return damaged(base + at, "coordinates out of range");
            store(i, static_cast<int32_t>(value));
        }
        return {};
    };
    outline.points.resize(first_point + count);
    // All x deltas come before the y deltas and both passes advance the same position, so this
    // order cannot be changed.
    TRY(read_axis(kShortX, kSameX, [&](std::size_t i, int32_t v) {
        outline.points[first_point + i].x = v;
        outline.points[first_point + i].on_curve = flags[i] & kOnCurve;
    }));
    TRY(read_axis(kShortY, kSameY,
                  [&](std::size_t i, int32_t v) { outline.points[first_point + i].y = v; }));
    return {};
}

base::Status TrueTypeFont::append_composite(std::span<const uint8_t> data, std::size_t base,
                                            Outline& outline, int depth) const {
    std::size_t at = 10;
    // Set so that the loop runs for the first component; from then on each component's own flags
    // say whether another follows.
    uint16_t flags = kMore;
    while (flags & kMore) {
        if (!fits(data, at, 4))
            return damaged(base + at, "component past the glyph");
        flags = u16(data, at);
        uint16_t const component = u16(data, at + 2);
        at += 4;
        int32_t arg1 = 0, arg2 = 0;
        if (flags & kWordArgs) {
            if (!fits(data, at, 4))
                return damaged(base + at, "component past the glyph");
            // Offsets are signed, while point numbers are unsigned; the byte form below makes the
            // same distinction.
            arg1 = (flags & kXyValues) ? s16(data, at) : u16(data, at);
            arg2 = (flags & kXyValues) ? s16(data, at + 2) : u16(data, at + 2);
            at += 4;
        } else {
            if (!fits(data, at, 2))
                return damaged(base + at, "component past the glyph");
            arg1 = (flags & kXyValues) ? static_cast<int8_t>(data[at]) : data[at];
            arg2 = (flags & kXyValues) ? static_cast<int8_t>(data[at + 1]) : data[at + 1];
            at += 2;
        }
        // The 2 x 2 transform in 16.16 (the file's 2.14 values shifted up).
        std::array<int32_t, 4> m{0x10000, 0, 0, 0x10000}; // xx, xy, yx, yy
        // Tests the flags in the same order as the branches below, so the size checked matches the
        // bytes they read.
        std::size_t const scale_size = (flags & kScale)      ? 2
                                       : (flags & kXyScale)  ? 4
                                       : (flags & kTwoByTwo) ? 8
                                                             : 0;
        if (!fits(data, at, scale_size))
            return damaged(base + at, "component transform past the glyph");
        if (flags & kScale) {
            // Times 4 takes 2.14 to 16.16: 0x4000, which is 1.0, becomes 0x10000.
            m[0] = m[3] = s16(data, at) * 4;
        } else if (flags & kXyScale) {
            m[0] = s16(data, at) * 4;
            m[3] = s16(data, at + 2) * 4;
        } else if (flags & kTwoByTwo) {
            m[0] = s16(data, at) * 4;
            // The file stores yx before xy, so the two middle values change places on their way
            // into m.
            m[2] = s16(data, at + 2) * 4;
            m[1] = s16(data, at + 4) * 4;
            m[3] = s16(data, at + 6) * 4;
        }
        at += scale_size;

        // Marks where this component's points begin; the transform and the move below must leave
        // those before it alone.
        std::size_t const first = outline.points.size();
        // The recursion runs after the composite's own metrics were set, so a component with this
        // flag replaces both advance and shift.
        TRY(append_glyph(component, outline, depth + 1, (flags & kUseMyMetrics) != 0));
        if (scale_size) {
            for (std::size_t i = first; i < outline.points.size(); ++i) {
                Point& p = outline.points[i];
                // Both results are computed from the old point before either is stored.
                int32_t const x = mul_fix(p.x, m[0]) + mul_fix(p.y, m[1]);
                int32_t const y = mul_fix(p.x, m[2]) + mul_fix(p.y, m[3]);
                p.x = x, p.y = y;
            }
        }
        // The move follows the transform and is not scaled itself: at scale 0.5, x 300 with an
        // offset of 40 lands on 190.
        int32_t dx = arg1, dy = arg2;
        if (!(flags & kXyValues)) {
            // Point numbers: the component's point arg2 goes onto the glyph's arg1.
            auto const ours = static_cast<std::size_t>(arg1);
            std::size_t const theirs = first + static_cast<std::size_t>(arg2);
            // The anchor must be a point placed before this component, and its partner one of the
            // component's own, already transformed.
            if (ours >= first || theirs >= outline.points.size())
                return damaged(base + at, "component anchor out of range");
            dx = outline.points[ours].x - outline.points[theirs].x;
            dy = outline.points[ours].y - outline.points[theirs].y;
        }
        for (std::size_t i = first; i < outline.points.size(); ++i) {
            Point& p = outline.points[i];
            // Added in 64 bits and checked before narrowing, so enclosing composites again start
            // from coordinates within the limit.
            int64_t const x = int64_t{p.x} + dx, y = int64_t{p.y} + dy;
            if (x > kMaxCoordinate || x < -kMaxCoordinate || y > kMaxCoordinate ||
                y < -kMaxCoordinate)
                return damaged(base + at, "component out of range");
            p.x = static_cast<int32_t>(x), p.y = static_cast<int32_t>(y);
        }
    }
    return {};
}

} // namespace fonts
