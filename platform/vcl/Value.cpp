/*
 * Builds, compares and describes stored form values. The factory functions set the type tag
 * together with the one payload field that belongs to it and leave the rest at their defaults.
 * Equality relies on that: it compares the tag and every payload field, whichever is in use.
 * Component and Property comparisons descend through the same operators, so comparing two
 * components compares their whole trees.
 */
#include "platform/vcl/Value.h"

#include <array>
#include <limits>

namespace vcl {

namespace {

// Indexed by the numeric value of ValueType, so the order must follow the enumeration. The array
// length comes from kLastValueType; a name left out would leave an empty view at the end.
constexpr std::array<std::string_view, kLastValueType + 1> kTypeNames = {
    "vaNull",       "vaList",   "vaInt8",     "vaInt16",  "vaInt32",   "vaExtended", "vaString",
    "vaIdent",      "vaFalse",  "vaTrue",     "vaBinary", "vaSet",     "vaLString",  "vaNil",
    "vaCollection", "vaSingle", "vaCurrency", "vaDate",   "vaWString", "vaInt64",    "vaUTF8String",
};

} // namespace

// The tag may come from a cast byte, so a value past the table, such as 21, gets the fallback text
// instead of an out-of-range read.
std::string_view value_type_name(ValueType type) {
    auto const index = static_cast<std::size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : "unknown value type";
}

// A result of 0 does not mean that nothing follows the tag: it covers True and Nil, but also
// String and List, whose length depends on their content.
std::size_t fixed_payload_size(ValueType type) {
    switch (type) {
    case ValueType::Int8:
        return 1;
    case ValueType::Int16:
        return 2;
    case ValueType::Int32:
    case ValueType::Single:
        return 4;
    case ValueType::Int64:
    case ValueType::Currency:
    case ValueType::Date:
        return 8;
    case ValueType::Extended:
        return 10;
    default:
        return 0;
    }
}

Value Value::of(ValueType type) {
    Value value;
    value.type = type;
    return value;
}

// Tries the signed ranges from narrowest to widest, so the first match is the smallest: 127
// becomes Int8, 128 Int16 and 40000 Int32. The number itself is kept in the same 64-bit field
// whichever tag is chosen.
Value Value::integer_value(int64_t v) {
    Value value;
    value.integer = v;
    if (v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max())
        value.type = ValueType::Int8;
    else if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
        value.type = ValueType::Int16;
    else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        value.type = ValueType::Int32;
    else
        value.type = ValueType::Int64;
    return value;
}

Value Value::string_value(std::string v) {
    Value value;
    // The size must be read before the move below. It counts bytes, not characters, since String
    // has a one-byte length.
    value.type = v.size() <= 255 ? ValueType::String : ValueType::LString;
    value.text = std::move(v);
    return value;
}

Value Value::ident(std::string v) {
    Value value;
    value.type = ValueType::Ident;
    value.text = std::move(v);
    return value;
}

Value Value::boolean(bool v) {
    Value value;
    value.type = v ? ValueType::True : ValueType::False;
    return value;
}

Value Value::set(std::vector<std::string> elements) {
    Value value;
    value.type = ValueType::Set;
    value.elements = std::move(elements);
    return value;
}

Value Value::binary(std::span<const uint8_t> bytes) {
    Value value;
    value.type = ValueType::Binary;
    value.bytes.assign(bytes.begin(), bytes.end());
    return value;
}

// Written out rather than defaulted: each of these types holds vectors of
// the others, and clang 14 fails on defaulted comparisons of such a cycle.
bool CollectionItem::operator==(const CollectionItem& other) const {
    return has_order == other.has_order && order == other.order && properties == other.properties;
}

// The tag takes part, so an Int8 holding 5 differs from an Int16 holding 5.
bool Value::operator==(const Value& other) const {
    return type == other.type && integer == other.integer && text == other.text &&
           wide == other.wide && bytes == other.bytes && elements == other.elements &&
           list == other.list && items == other.items;
}

bool Property::operator==(const Property& other) const {
    return name == other.name && value == other.value;
}

bool Component::operator==(const Component& other) const {
    return class_name == other.class_name && name == other.name && properties == other.properties &&
           children == other.children;
}

// Returns the first exact match in stored order. The pointer refers into `properties`, so it lasts
// only until that vector is changed or destroyed.
const Property* Component::find(std::string_view property_name) const {
    for (const Property& property : properties)
        if (property.name == property_name)
            return &property;
    return nullptr;
}

} // namespace vcl
