#pragma once

// Stand-in for the window class library's stored form values: one property
// value as the component stream ("TPF0") keeps it, tagged with the library's
// own value-type byte (vaNull = 0 ... vaUTF8String = 20). Floating kinds
// (vaExtended, vaSingle, vaCurrency, vaDate) are kept as their raw bytes: the
// window description stores none of them and nothing here does arithmetic on
// them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class ValueType : uint8_t {
    Null = 0, // ends a list; no payload
    List = 1, // values up to a Null
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5, // 10 bytes
    String = 6,   // UI8 length + bytes
    Ident = 7,    // UI8 length + bytes
    False = 8,
    True = 9,
    Binary = 10,  // UI32 length + bytes
    Set = 11,     // short strings up to an empty one
    LString = 12, // UI32 length + bytes
    Nil = 13,
    Collection = 14, // items up to a 0 byte
    Single = 15,     // 4 bytes
    Currency = 16,   // 8 bytes
    Date = 17,       // 8 bytes
    WString = 18,    // UI32 character count + UTF-16LE
    Int64 = 19,
    Utf8String = 20, // UI32 length + bytes
};
constexpr uint8_t kLastValueType = 20;

// The platform's name for a value type ("vaInt16"), for messages.
std::string_view value_type_name(ValueType type);
// Payload size of the fixed-size kinds, 0 for the others.
std::size_t fixed_payload_size(ValueType type);

struct Property;

// One item of a vaCollection: an optional order index, then its properties.
struct CollectionItem {
    bool has_order = false;
    int64_t order = 0;
    std::vector<Property> properties;

    bool operator==(const CollectionItem&) const;
};

struct Value {
    ValueType type = ValueType::Nil;
    int64_t integer = 0;               // Int8, Int16, Int32, Int64
    std::string text;                  // String, LString, Ident, Utf8String
    std::u16string wide;               // WString
    std::vector<uint8_t> bytes;        // Binary, and the raw floating kinds
    std::vector<std::string> elements; // Set
    std::vector<Value> list;           // List
    std::vector<CollectionItem> items; // Collection

    // The smallest of vaInt8, vaInt16, vaInt32 (vaInt64 past 32 bits) that holds `v`.
    // A value of `type` with an empty payload (vaNil, an empty list, ...).
    static Value of(ValueType type);
    static Value integer_value(int64_t v);
    // vaString up to 255 bytes, vaLString beyond, as the library writes strings.
    static Value string_value(std::string v);
    static Value ident(std::string v);
    static Value boolean(bool v);
    static Value set(std::vector<std::string> elements);
    static Value binary(std::span<const uint8_t> bytes);

    bool operator==(const Value&) const;
};

struct Property {
    std::string name; // dotted for nested objects: "Font.Height"
    Value value;

    bool operator==(const Property&) const;
};

// One object of the stream: its class, its name, its properties in stored
// order and the objects it owns.
struct Component {
    std::string class_name;
    std::string name;
    std::vector<Property> properties;
    std::vector<Component> children;

    const Property* find(std::string_view property_name) const;
    bool operator==(const Component&) const;
};

} // namespace vcl
