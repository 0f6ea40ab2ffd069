/*
 * Writes the description of Form1 around made-up control data and checks it in two ways: read back
 * through the component reader, and byte by byte at its end. The same written stream then serves
 * as raw material for damage, cut at every length and altered at every byte, to show that the
 * reader reports errors with an offset inside its input. The tests share no state; each builds its
 * own stream from sample_control_data.
 */
#include "host/Form1Description.h"
#include "platform/vcl/ComponentStream.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using vcl::ValueType;

// Fields left out of a row are compared too, so a row with only a name and a type also demands a
// zero integer, an empty text and no elements.
struct Expected {
    const char* name;
    ValueType type;
    int64_t integer = 0;
    std::string text = {};
    std::vector<std::string> elements = {};
};

void expect_properties(const vcl::Component& c, const std::vector<Expected>& expected) {
    // Guards the indexing below. It leaves only this helper, so the calling test goes on after a
    // mismatch.
    ASSERT_EQ(c.properties.size(), expected.size()) << c.name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const vcl::Property& p = c.properties[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.name, e.name) << c.name << " property " << i;
        EXPECT_EQ(p.value.type, e.type) << e.name << " is " << vcl::value_type_name(p.value.type);
        EXPECT_EQ(p.value.integer, e.integer) << e.name;
        EXPECT_EQ(p.value.text, e.text) << e.name;
        EXPECT_EQ(p.value.elements, e.elements) << e.name;
    }
}

// Byte i holds i modulo 256, as the counter wraps after 255: the last of 1000 bytes is 999 - 768 =
// 231. A size of 0 gives an empty record.
std::vector<uint8_t> sample_control_data(std::size_t size) {
    std::vector<uint8_t> data(size);
    std::iota(data.begin(), data.end(), uint8_t{0});
    return data;
}

TEST(VclForm1, StreamReadsBackBothObjectsWithEveryPropertyInOrder) {
    const auto control_data = sample_control_data(1000);
    const auto stream = host::write_form1_description(control_data);
    auto read = vcl::read_component_stream(stream);
    ASSERT_FALSE(read.is_error()) << read.error().describe();

    const vcl::Component& form = *read;
    EXPECT_EQ(form.class_name, "TForm1");
    EXPECT_EQ(form.name, "Form1");
    // Integers are expected in the narrowest type that holds them: 114 and -11 fit in Int8, while
    // 192 is above 127 and takes Int16.
    expect_properties(form, {
                                {"Left", ValueType::Int16, 192},
                                {"Top", ValueType::Int8, 114},
                                {"BorderIcons", ValueType::Set, 0, "", {"biSystemMenu"}},
                                {"BorderStyle", ValueType::Ident, 0, "bsSingle"},
                                {"Caption", ValueType::String, 0, "davizo by Zorize"},
                                {"ClientHeight", ValueType::Int16, 398},
                                {"ClientWidth", ValueType::Int16, 398},
                                {"Color", ValueType::Ident, 0, "clBtnFace"},
                                {"Font.Charset", ValueType::Ident, 0, "DEFAULT_CHARSET"},
                                {"Font.Color", ValueType::Ident, 0, "clWindowText"},
                                {"Font.Height", ValueType::Int8, -11},
                                {"Font.Name", ValueType::String, 0, "MS Sans Serif"},
                                {"Font.Style", ValueType::Set},
                                {"OldCreateOrder", ValueType::False},
                                {"PixelsPerInch", ValueType::Int8, 96},
                                {"TextHeight", ValueType::Int8, 13},
                            });

    ASSERT_EQ(form.children.size(), 1u);
    const vcl::Component& player = form.children[0];
    EXPECT_EQ(player.class_name, "TShockwaveFlash");
    EXPECT_EQ(player.name, "ShockwaveFlash1");
    EXPECT_TRUE(player.children.empty());
    expect_properties(player, {
                                  {"Left", ValueType::Int8, 0},
                                  {"Top", ValueType::Int8, 0},
                                  {"Width", ValueType::Int16, 400},
                                  {"Height", ValueType::Int16, 400},
                                  {"TabOrder", ValueType::Int8, 0},
                                  {"ControlData", ValueType::Binary},
                              });
    // The helper does not compare binary contents, so they are checked here; ControlData is the
    // last property in the list above.
    EXPECT_EQ(player.properties.back().value.bytes, control_data);
}

TEST(VclForm1, DescriptionAroundTheGamesRecordIsTheStoredSize) {
    // The stored description is 23,886 bytes around a 23,484-byte record: 402
    // bytes of names, values and list ends, whatever the record holds.
    for (std::size_t size : {std::size_t{0}, std::size_t{23484}})
        EXPECT_EQ(host::write_form1_description(sample_control_data(size)).size(), size + 402);
}

TEST(VclForm1, ControlDataIsFramedAsABinaryBlockAtTheEnd) {
    const auto control_data = sample_control_data(300);
    const auto stream = host::write_form1_description(control_data);
    // ... "ControlData" vaBinary UI32 length, the bytes, then the ends of the
    // player's properties, its children and Form1's children.
    const std::string tail = "\x0B"
                             "ControlData\x0A";
    // Counts back from the end: 3 end bytes, 300 of data, 4 of length and 13 of tail, so the tail
    // starts 320 bytes before the end. The 13 are the name's length 0x0B, its 11 letters and the
    // type byte. The literal is split after \x0B because the "C" would otherwise count as a hex
    // digit.
    std::size_t const at = stream.size() - 3 - control_data.size() - 4 - tail.size();
    EXPECT_EQ(std::string(stream.begin() + at, stream.begin() + at + tail.size()), tail);
    // The length is stored low byte first: 300 is 0x012C, so 0x2C comes here and 0x01 next.
    EXPECT_EQ(stream[at + tail.size()], 300 & 0xFF);
    EXPECT_EQ(stream[at + tail.size() + 1], 300 >> 8);
    EXPECT_EQ(std::vector<uint8_t>(stream.end() - 3, stream.end()),
              (std::vector<uint8_t>{0, 0, 0}));
}

TEST(VclForm1, EveryTruncationIsRefused) {
    const auto stream = host::write_form1_description(sample_control_data(40));
    for (std::size_t size = 0; size < stream.size(); ++size) {
        // Views the first bytes in place; the loop stops one short of the full stream, which would
        // be accepted.
        auto read = vcl::read_component_stream(std::span(stream.data(), size));
        ASSERT_TRUE(read.is_error()) << "cut to " << size;
        // An offset equal to the size is allowed, as it marks the cut itself.
        EXPECT_LE(read.error().offset, size);
    }
}

TEST(VclForm1, EveryFlippedByteIsReadOrRefusedWithinTheInput) {
    const auto good = host::write_form1_description(sample_control_data(40));
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The masks invert the whole byte, change its lowest bit and change its top bit.
        for (uint8_t mask : {uint8_t{0xFF}, uint8_t{0x01}, uint8_t{0x80}}) {
            auto stream = good;
            stream[at] ^= mask;
            auto read = vcl::read_component_stream(stream);
            // Success is no failure here: a changed byte inside the control data, for one, still
            // leaves a readable stream.
            if (read.is_error()) {
                EXPECT_LE(read.error().offset, stream.size()) << "byte " << at;
            }
        }
    }
}

} // namespace
