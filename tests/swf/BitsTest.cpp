/*
 * Checks the bit-level writer and reader of SWF records, mostly by writing values, comparing the
 * bytes with a hand-written list and reading them back. The fixed bytes matter because a mistake
 * made alike in both classes would survive a round trip. Nothing in the bytes marks where a field
 * starts or how wide it is, so reads must repeat the order and widths of the writes. The last test
 * skips the writer and feeds the reader input that is too short, to check the reported error
 * offsets.
 */
#include "swf/BitReader.h"
#include "swf/BitWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SwfBits, FieldsArePackedMostSignificantBitFirst) {
    swf::BitWriter w;
    // 101 and 00011 fill the first byte as 10100011; the four ones start the next, which padding
    // completes as 11110000.
    w.ub(3, 0b101);
    w.ub(5, 0b00011);
    w.ub(4, 0b1111);
    w.u8(0x42); // pads the partial byte with zeros first
    EXPECT_EQ(w.data(), (Bytes{0b10100011, 0b11110000, 0x42}));

    swf::BitReader r(w.data());
    EXPECT_EQ(r.ub(3).value(), 0b101u);
    EXPECT_EQ(r.ub(5).value(), 0b00011u);
    EXPECT_EQ(r.ub(4).value(), 0b1111u);
    EXPECT_EQ(r.u8().value(), 0x42); // skips the rest of the partial byte
    EXPECT_TRUE(r.at_end());
}

TEST(SwfBits, SignedFieldsExtendTheirTopBit) {
    // `raw` is the field's bit pattern and `value` its two's complement reading at that width: 17
    // bits of 0x10000 have the top bit set, so they mean 65536 - 131072 = -65536. The 32-bit rows
    // leave nothing to extend, and a zero-width field reads as 0.
    struct Case {
        unsigned bits;
        uint32_t raw;
        int32_t value;
    };
    const Case cases[] = {
        {1, 1, -1},
        {1, 0, 0},
        {4, 0b1000, -8},
        {4, 0b0111, 7},
        {17, 0x10000, -65536},
        {31, 0x40000000, -1073741824},
        {32, 0xFFFFFFFF, -1},
        {32, 0x7FFFFFFF, INT32_MAX},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        swf::BitWriter w;
        w.ub(c.bits, c.raw);
        swf::BitReader r(w.data());
        EXPECT_EQ(r.sb(c.bits).value(), c.value) << c.bits << " bits of " << c.raw;

        // Writing the signed value must give the same bytes as the raw pattern, so the sign bits
        // above the width have to be cut off.
        swf::BitWriter back;
        back.sb(c.bits, c.value);
        EXPECT_EQ(back.data(), w.data()) << "writing " << c.value;
    }
}

TEST(SwfBits, WidthsAreTheSmallestThatHoldTheValue) {
    // One bit goes to the sign, so 7 bits hold -64 to 63, and 64 or -65 needs an eighth. Zero
    // takes no bits at all, which matches the zero-width field reading as 0.
    EXPECT_EQ(swf::signed_bits(0), 0u);
    EXPECT_EQ(swf::signed_bits(-1), 1u);
    EXPECT_EQ(swf::signed_bits(1), 2u);
    EXPECT_EQ(swf::signed_bits(63), 7u);
    EXPECT_EQ(swf::signed_bits(-64), 7u);
    EXPECT_EQ(swf::signed_bits(64), 8u);
    EXPECT_EQ(swf::signed_bits(-65), 8u);
    EXPECT_EQ(swf::signed_bits(INT32_MAX), 32u);
    EXPECT_EQ(swf::signed_bits(INT32_MIN), 32u);
    EXPECT_EQ(swf::unsigned_bits(0), 0u);
    EXPECT_EQ(swf::unsigned_bits(1), 1u);
    EXPECT_EQ(swf::unsigned_bits(255), 8u);
    EXPECT_EQ(swf::unsigned_bits(256), 9u);
    EXPECT_EQ(swf::unsigned_bits(UINT32_MAX), 32u);
}

TEST(SwfBits, ThirtyTwoBitFieldsAtTheLimit) {
    swf::BitWriter w;
    w.ub(1, 1);
    // Starting one bit in, this field touches five bytes, more than a 32-bit window can hold. The
    // 33 bits round up to the 5 bytes checked below.
    w.ub(32, 0xFFFFFFFE);
    swf::BitReader r(w.data());
    EXPECT_EQ(r.ub(1).value(), 1u);
    EXPECT_EQ(r.ub(32).value(), 0xFFFFFFFEu);
    EXPECT_EQ(w.size(), 5u);
}

// Fields of every width at every bit position, far from the record's end
// and up to its last bit: a long record is read a word at a time, its
// last bytes a byte at a time, and both must give what was written.
TEST(SwfBits, FieldsOfEveryWidthReadBackAtEveryPosition) {
    struct Field {
        unsigned bits;
        uint32_t value;
    };
    std::vector<Field> fields;
    uint32_t pattern = 0x9E3779B9;
    for (int round = 0; round < 8; ++round)
        for (unsigned bits = 0; bits <= 32; ++bits) {
            pattern = pattern * 1664525u + 1013904223u;
            // Shifting a 32-bit value by 32 is undefined, so the full width skips the mask.
            uint32_t const value = bits == 32 ? pattern : pattern & ((1u << bits) - 1);
            fields.push_back({bits, value});
        }
    swf::BitWriter w;
    for (Field const& f : fields)
        w.ub(f.bits, f.value);
    swf::BitReader r(w.data());
    for (std::size_t i = 0; i < fields.size(); ++i)
        ASSERT_EQ(r.ub(fields[i].bits).value(), fields[i].value)
            << "field " << i << " of " << fields[i].bits << " bits";
    // Widths 0 to 32 add up to 528 bits, so eight rounds fill exactly 528 bytes with no padding.
    // That is why one more bit must fail; changing the rounds or widths could leave padding bits
    // that still read.
    EXPECT_TRUE(r.at_end());
    EXPECT_TRUE(r.ub(1).is_error());
}

TEST(SwfBits, AlignedIntegersAreLittleEndian) {
    swf::BitWriter w;
    w.u16(0x1234);
    w.u32(0xA1B2C3D4);
    w.s16(-2);
    EXPECT_EQ(w.data(), (Bytes{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE, 0xFF}));
    swf::BitReader r(w.data());
    EXPECT_EQ(r.u16().value(), 0x1234);
    EXPECT_EQ(r.u32().value(), 0xA1B2C3D4u);
    EXPECT_EQ(r.s16().value(), -2);
}

TEST(SwfBits, DoubleStoresItsHighHalfFirst) {
    // 1.5 is 0x3FF8000000000000; 2^-52 + 1 sets the lowest bit of the low half.
    swf::BitWriter w;
    // The high half 3FF80000 comes first as 00 00 F8 3F, each half being little-endian by itself.
    // The low half of 1.5 is zero, so the second value is needed to show where that half goes and
    // its byte order.
    w.f64(1.5);
    w.f64(1.0000000000000002);
    EXPECT_EQ(w.data(),
              (Bytes{0x00, 0x00, 0xF8, 0x3F, 0, 0, 0, 0, 0x00, 0x00, 0xF0, 0x3F, 1, 0, 0, 0}));
    swf::BitReader r(w.data());
    EXPECT_EQ(r.f64().value(), 1.5);
    EXPECT_EQ(r.f64().value(), 1.0000000000000002);

    swf::BitWriter f;
    f.f32(1.5f);
    EXPECT_EQ(f.data(), (Bytes{0x00, 0x00, 0xC0, 0x3F}));
}

TEST(SwfBits, StringsAreTerminatedOrLengthPrefixed) {
    swf::BitWriter w;
    w.cstring("ab");
    w.string_u8_length("Impact");
    swf::BitReader r(w.data());
    EXPECT_EQ(r.cstring().value(), "ab");
    EXPECT_EQ(r.string_u8_length().value(), "Impact");
    // "ab" and its zero take bytes 0 to 2, so the length of "Impact" is at index 3.
    EXPECT_EQ(w.data()[3], 6);
}

TEST(SwfBits, ReadsPastTheEndFailWithTheAbsoluteOffset) {
    const Bytes one{0xFF};
    const Bytes unterminated{'a', 'b'};
    const Bytes short_name{5, 'a', 'b'};
    struct Case {
        const char* what;
        const Bytes* bytes;
        base::Status (*read)(swf::BitReader&);
        std::size_t offset;
    };
    // The offsets count from the base of 100 given to the reader. A read that fails at once
    // reports 100; after one bit, `u8` has moved on to the next byte, 101. For the short name the
    // length byte 5 reads fine at 100, and the missing text is reported where it would start, at
    // 101.
    const Case cases[] = {
        {"9 bits of 8", &one,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.ub(9));
             return {};
         },
         100},
        {"u16 of 1 byte", &one,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.u16());
             return {};
         },
         100},
        {"u8 after bits", &one,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.ub(1));
             TRY(r.u8());
             return {};
         },
         101},
        {"string without zero", &unterminated,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.cstring());
             return {};
         },
         100},
        {"length past end", &short_name,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.string_u8_length());
             return {};
         },
         101},
        {"sub past end", &one,
         [](swf::BitReader& r) -> base::Status {
             TRY(r.sub(2, "x"));
             return {};
         },
         100},
    };
    for (const auto& c : cases) {
        swf::BitReader r(*c.bytes, 100);
        auto status = c.read(r);
        ASSERT_TRUE(status.is_error()) << c.what;
        EXPECT_EQ(status.error().offset, c.offset) << c.what;
        EXPECT_FALSE(status.error().reason.empty()) << c.what;
    }
}

} // namespace
