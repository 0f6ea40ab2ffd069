/*
 * Checks the reader and writer of component streams against each other and against bytes worked
 * out by hand. A small object with known bytes anchors the format in both directions, and a
 * second, wider object only has to survive a round trip. Most of the damaged streams are cut or
 * altered copies of the known bytes, the rest are spelled out, and each must be refused with a
 * reason and the offset it was found at. The writer's own refusals are checked last.
 */
#include "platform/vcl/ComponentStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Bytes = std::vector<uint8_t>;
using vcl::Component;
using vcl::Property;
using vcl::Value;
using vcl::ValueType;

// Takes int so that characters, lengths and values such as 0xFF can stand in one list without a
// cast for each.
Bytes bytes_of(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The three positive numbers need one, two and four bytes, stored low byte first: 400 is 0x0190,
// written 90 01, and 70000 is 0x00011170, written 70 11 01 00. The expected bytes below depend on
// the order of the properties here.
Component small_object() {
    // Has no name, properties or children, so it is the shortest object there is: its class name
    // and three zero bytes.
    Component child{"TC", "", {}, {}};
    const uint8_t data[] = {1, 2, 3};
    return Component{"TA",
                     "B",
                     {
                         {"X", Value::integer_value(5)},
                         {"Y", Value::integer_value(400)},
                         {"Z", Value::integer_value(70000)},
                         {"N", Value::integer_value(-1)},
                         {"S", Value::string_value("hi")},
                         {"I", Value::ident("cl")},
                         {"F", Value::boolean(false)},
                         {"T", Value::boolean(true)},
                         {"E", Value::set({"a", "b"})},
                         {"D", Value::binary(data)},
                     },
                     {child}};
}

// Worked out by hand from the stream layout.
const Bytes kSmallObjectBytes = bytes_of({
    'T',  'P', 'F', '0', 2,    'T',  'A',  1,    'B', 1,   'X', 2,    5, 1,   'Y', 3,  0x90,
    0x01, 1,   'Z', 4,   0x70, 0x11, 0x01, 0x00, 1,   'N', 2,   0xFF, 1, 'S', 6,   2,  'h',
    'i',  1,   'I', 7,   2,    'c',  'l',  1,    'F', 8,   1,   'T',  9, 1,   'E', 11, 1,
    'a',  1,   'b', 0,   1,    'D',  10,   3,    0,   0,   0,   1,    2, 3,
    0,                            // end of B's properties
    2,    'T', 'C', 0,   0,    0, // child: class, empty name, no properties, no children
    0,                            // end of B's children
});

// Each direction is held against the fixed bytes, since a mistake made alike in reader and writer
// would pass a round trip.
TEST(VclComponentStream, SmallObjectMatchesHandCheckedBytes) {
    auto written = vcl::write_component_stream(small_object());
    ASSERT_FALSE(written.is_error()) << written.error().describe();
    EXPECT_EQ(*written, kSmallObjectBytes);

    auto read = vcl::read_component_stream(kSmallObjectBytes);
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    EXPECT_EQ(*read, small_object());
}

// Tests both sides of each limit. The types are signed, so 128 already needs Int16 while -128
// still fits Int8.
TEST(VclComponentStream, IntegersTakeTheSmallestTypeThatHoldsThem) {
    const std::pair<int64_t, ValueType> cases[] = {
        {0, ValueType::Int8},
        {127, ValueType::Int8},
        {-128, ValueType::Int8},
        {128, ValueType::Int16},
        {-129, ValueType::Int16},
        {32767, ValueType::Int16},
        {-32768, ValueType::Int16},
        {32768, ValueType::Int32},
        {-32769, ValueType::Int32},
        {std::numeric_limits<int32_t>::max(), ValueType::Int32},
        {std::numeric_limits<int32_t>::min(), ValueType::Int32},
        {int64_t{1} << 40, ValueType::Int64},
    };
    for (auto [number, type] : cases) {
        Component c{"TX", "X1", {{"V", Value::integer_value(number)}}, {}};
        auto written = vcl::write_component_stream(c);
        ASSERT_FALSE(written.is_error());
        auto read = vcl::read_component_stream(*written);
        ASSERT_FALSE(read.is_error()) << read.error().describe();
        // The type is read back from the stream, which shows what the writer really stored.
        EXPECT_EQ(read->properties[0].value.type, type) << number;
        EXPECT_EQ(read->properties[0].value.integer, number) << "sign kept for " << number;
    }
}

// Covers the kinds the small object leaves out, along with empty and nested ones.
TEST(VclComponentStream, EveryValueKindRoundTrips) {
    // Makes a value of a kind held as plain bytes. The filler means nothing as a number; it only
    // has to come back unchanged.
    auto raw = [](ValueType type, std::size_t size) {
        Value v;
        v.type = type;
        v.bytes.assign(size, 0xA5);
        return v;
    };
    Value wide;
    wide.type = ValueType::WString;
    wide.wide = u"Привет";
    Value utf8;
    utf8.type = ValueType::Utf8String;
    // One letter in two bytes, so a length counted in letters would lose half of it.
    utf8.text = "\xD0\x9F";
    Value list;
    list.type = ValueType::List;
    // Ends in an empty list, whose end marker must not be taken for the end of the outer list.
    list.list = {Value::integer_value(1), Value::string_value("two"), Value::of(ValueType::List)};
    Value collection;
    collection.type = ValueType::Collection;
    // The items differ in their first two fields, and 300 does not fit in one byte. The last has
    // no properties.
    collection.items = {{false, 0, {{"Caption", Value::string_value("a")}}},
                        {true, 300, {{"Width", Value::integer_value(64)}}},
                        {false, 0, {}}};

    Component c{"TX",
                "X1",
                {
                    {"Long", Value::string_value(std::string(300, 'q'))},
                    {"Wide", wide},
                    {"Utf8", utf8},
                    {"Nothing", Value::of(ValueType::Nil)},
                    {"Ext", raw(ValueType::Extended, 10)},
                    {"Sgl", raw(ValueType::Single, 4)},
                    {"Cur", raw(ValueType::Currency, 8)},
                    {"Dt", raw(ValueType::Date, 8)},
                    {"Items", list},
                    {"Columns", collection},
                    {"Empty", Value::set({})},
                },
                {Component{"TY", "Y1", {}, {Component{"TZ", "Z1", {}, {}}}}}};
    // A length byte cannot hold 300, so string_value has to pick the long kind by itself.
    EXPECT_EQ(c.properties[0].value.type, ValueType::LString) << "strings past 255 bytes are long";

    auto written = vcl::write_component_stream(c);
    ASSERT_FALSE(written.is_error()) << written.error().describe();
    auto read = vcl::read_component_stream(*written);
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    EXPECT_EQ(*read, c);
}

// Builds objects one inside the other. Each takes five bytes to open, so object n, counted from 0,
// starts at 4 + 5 * n; the zeros that follow close the child lists from the inside out.
Bytes nested_objects(std::size_t depth) {
    Bytes out = bytes_of({'T', 'P', 'F', '0'});
    for (std::size_t i = 0; i < depth; ++i)
        out.insert(out.end(), {2, 'T', 'X', 0, 0}); // class, empty name, no properties
    for (std::size_t i = 0; i < depth; ++i)
        out.push_back(0);
    return out;
}

// Puts nested lists in the one property of a root object. The header is 10 bytes, so list n,
// counted from 0, opens at 10 + n.
Bytes nested_lists(std::size_t depth) {
    Bytes out = bytes_of({'T', 'P', 'F', '0', 2, 'T', 'X', 0, 1, 'L'});
    for (std::size_t i = 0; i < depth; ++i)
        out.push_back(1);
    for (std::size_t i = 0; i < depth; ++i)
        out.push_back(0);
    // The end of the root's properties, then of its children.
    out.insert(out.end(), {0, 0});
    return out;
}

// One broken stream, with part of the reason and the exact offset the reader must report.
struct Damage {
    const char* name;
    std::function<Bytes()> make;
    const char* reason;
    std::size_t offset;
};

// Works on a copy, so the known bytes stay intact for the other cases.
Bytes damaged(std::function<void(Bytes&)> change) {
    Bytes b = kSmallObjectBytes;
    change(b);
    return b;
}

// The offset is where the item that could not be read begins, or the end of the data when the next
// item is missing.
TEST(VclComponentStream, DamagedStreamsAreRefusedWithReasonAndOffset) {
    // The deepest streams still accepted, so the nesting cases below fail by a single level. Lists
    // get one level fewer because the root object that holds them counts as one.
    ASSERT_FALSE(vcl::read_component_stream(nested_objects(vcl::kMaxNesting)).is_error());
    ASSERT_FALSE(vcl::read_component_stream(nested_lists(vcl::kMaxNesting - 1)).is_error());
    // With the bytes of the small object, index 11 is the type of X, and 16 is the first value
    // byte of Y, so a cut after 17 bytes leaves half of its Int16. Index 58 starts the four-byte
    // length of D: 0xFF at 59 turns 3 into 0xFF03, or 65283. Index 65 is the zero that ends the
    // properties.
    const Damage cases[] = {
        {"empty", [] { return Bytes{}; }, "signature", 0},
        {"bad signature", [] { return damaged([](Bytes& b) { b[3] = '1'; }); }, "TPF0", 0},
        {"class name cut short",
         [] {
             return bytes_of({'T', 'P', 'F', '0', 6, 'T', 'F'});
         },
         "class name runs past the end", 5},
        {"empty class name",
         [] {
             return bytes_of({'T', 'P', 'F', '0', 0, 0, 0, 0});
         },
         "empty class name", 4},
        {"property name cut short",
         [] { return Bytes(kSmallObjectBytes.begin(), kSmallObjectBytes.begin() + 10); },
         "property name", 10},
        {"Int16 cut short",
         [] { return Bytes(kSmallObjectBytes.begin(), kSmallObjectBytes.begin() + 17); },
         "runs past the end", 16},
        {"unknown value type", [] { return damaged([](Bytes& b) { b[11] = 21; }); },
         "unknown value type 21", 11},
        {"vaNull as a value", [] { return damaged([](Bytes& b) { b[11] = 0; }); }, "vaNull", 11},
        {"binary length past the end", [] { return damaged([](Bytes& b) { b[59] = 0xFF; }); },
         "binary length", 58},
        {"wide string past the end",
         [] {
             // The length 9 counts characters of two bytes each, so 18 bytes are needed and two
             // are there.
             return bytes_of({'T', 'P', 'F', '0', 1, 'T', 0, 1, 'W', 18, 9, 0, 0, 0, 'a', 0});
         },
         "characters run past the end", 10},
        {"long string past the end",
         [] {
             return bytes_of({'T', 'P', 'F', '0', 1, 'T', 0, 1, 'W', 12, 9, 0, 0, 0, 'a'});
         },
         "length 9 runs past the end", 10},
        {"set without its end",
         [] {
             return bytes_of({'T', 'P', 'F', '0', 1, 'T', 0, 1, 'E', 11, 1, 'a'});
         },
         "set element", 12},
        {"properties without their end",
         [] { return Bytes(kSmallObjectBytes.begin(), kSmallObjectBytes.begin() + 65); },
         "property list", 65},
        {"children without their end",
         [] { return Bytes(kSmallObjectBytes.begin(), kSmallObjectBytes.end() - 1); },
         "child objects", kSmallObjectBytes.size() - 1},
        {"bytes after the root", [] { return damaged([](Bytes& b) { b.push_back(0); }); },
         "after the root", kSmallObjectBytes.size()},
        {"collection item without vaList",
         [] {
             // The bytes 2 and 5 are a valid number in front of the item. The 7 at index 12 stands
             // where the item's property list has to open.
             return bytes_of({'T', 'P', 'F', '0', 1, 'T', 0, 1, 'C', 14, 2, 5, 7, 0, 0, 0, 0});
         },
         "vaList", 12},
        {"runaway object nesting", [] { return nested_objects(vcl::kMaxNesting + 1); },
         "nested deeper", 4 + 5 * vcl::kMaxNesting},
        {"runaway list nesting", [] { return nested_lists(vcl::kMaxNesting); }, "nested deeper",
         10 + vcl::kMaxNesting - 1},
    };
    for (const Damage& d : cases) {
        Bytes stream = d.make();
        auto read = vcl::read_component_stream(stream);
        ASSERT_TRUE(read.is_error()) << d.name;
        // Only part of the text is compared, so the wording around it may change.
        EXPECT_NE(read.error().reason.find(d.reason), std::string::npos)
            << d.name << ": " << read.error().reason;
        EXPECT_EQ(read.error().offset, d.offset) << d.name << ": " << read.error().describe();
    }
}

TEST(VclComponentStream, WriterRefusesWhatTheStreamCannotHold) {
    // Built by hand because integer_value would choose Int16 for 300.
    Value too_big_for_int8;
    too_big_for_int8.type = ValueType::Int8;
    too_big_for_int8.integer = 300;
    Component deep{"TX", "X", {}, {}};
    // Wraps the object kMaxNesting times, which with the innermost one makes one level too many.
    for (std::size_t i = 0; i < vcl::kMaxNesting; ++i)
        deep = Component{"TX", "X", {}, {deep}};

    // Names are stored behind a single length byte, hence the limit of 255. An empty property name
    // or set element would be written as a lone zero, which the reader takes for the end of the
    // list.
    const std::pair<const char*, Component> cases[] = {
        {"longer than 255", Component{std::string(256, 'T'), "X", {}, {}}},
        {"empty property name", Component{"TX", "X", {{"", Value::boolean(true)}}, {}}},
        {"empty set element", Component{"TX", "X", {{"S", Value::set({"a", ""})}}, {}}},
        {"does not fit vaInt8", Component{"TX", "X", {{"V", too_big_for_int8}}, {}}},
        {"vaNull", Component{"TX", "X", {{"V", Value::of(ValueType::Null)}}, {}}},
        {"nesting deeper", deep},
    };
    // The expected reason also serves as the name of the case.
    for (const auto& [reason, component] : cases) {
        auto written = vcl::write_component_stream(component);
        ASSERT_TRUE(written.is_error()) << reason;
        EXPECT_NE(written.error().reason.find(reason), std::string::npos) << written.error().reason;
    }
}

} // namespace
