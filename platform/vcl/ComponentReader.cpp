/*
 * Parses the binary form stream into a Component tree by recursive descent over a byte span.
 * read_component_stream checks the signature, reads one root object and insists that nothing
 * follows it. Below that, read_component, read_properties and read_value call one another or
 * themselves for nested parts and hand the depth down. They share one cursor, m_position, which
 * only moves forward, and the bounds are checked before bytes are taken. An error carries a stream
 * offset and replaces the whole result, so no partial tree comes back.
 */
#include "platform/vcl/ComponentStream.h"

#include <algorithm>

namespace vcl {

namespace {

using base::Error;

class StreamReader {
  public:
    explicit StreamReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t offset() const { return m_position; }
    bool at_end() const { return m_position == m_bytes.size(); }

    base::Result<std::span<const uint8_t>> read_bytes(std::size_t count, std::string_view what) {
        // Compared with what is left rather than as m_position + count, which could wrap for a
        // huge count. On failure the cursor stays put, so the offset is where the missing bytes
        // should have begun.
        if (count > m_bytes.size() - m_position)
            return Error::at(m_position,
                             std::string(what) + " runs past the end of the stream (needs " +
                                 std::to_string(count) + " bytes, " +
                                 std::to_string(m_bytes.size() - m_position) + " left)");
        auto part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }

    base::Result<uint8_t> read_u8(std::string_view what) { return TRY(read_bytes(1, what))[0]; }

    // Looks without consuming, so that the loops can tell a terminator from the first byte of
    // another entry; the caller steps over the terminator itself.
    base::Result<uint8_t> peek_u8(std::string_view what) {
        if (at_end())
            return Error::at(m_position, std::string(what) + " runs past the end of the stream");
        return m_bytes[m_position];
    }

    // Little-endian, sign-extended from `size` bytes.
    base::Result<int64_t> read_signed(std::size_t size, std::string_view what) {
        auto b = TRY(read_bytes(size, what));
        uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<uint64_t>(b[i]) << (8 * i);
        // Copies the sign bit upwards: FE FF with size 2 gives v = 0xFFFE, bit 15 is set, the
        // upper 48 bits are filled and the result is -2. Eight bytes need no filling, and a shift
        // by 64 would be undefined.
        if (size < 8 && (v >> (8 * size - 1)) & 1)
            v |= ~uint64_t{0} << (8 * size);
        return static_cast<int64_t>(v);
    }

    base::Result<uint32_t> read_length(std::string_view what) {
        auto b = TRY(read_bytes(4, what));
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }

    base::Result<std::string> read_short_string(std::string_view what) {
        uint8_t const length = TRY(read_u8(what));
        auto text = TRY(read_bytes(length, what));
        return std::string(text.begin(), text.end());
    }

    base::Result<std::string> read_long_string(std::string_view what) {
        std::size_t const length_offset = m_position;
        uint32_t const length = TRY(read_length(what));
        // read_bytes would refuse this too, but with the offset after the length; checking here
        // points the error at the length field itself.
        if (length > m_bytes.size() - m_position)
            return Error::at(length_offset, std::string(what) + " length " +
                                                std::to_string(length) +
                                                " runs past the end of the stream");
        auto text = TRY(read_bytes(length, what));
        return std::string(text.begin(), text.end());
    }

    base::Result<Component> read_component(std::size_t depth) {
        // The root has depth 0, so 32 levels (0 to 31) pass and a 33rd is refused before the
        // recursion goes on.
        if (depth >= kMaxNesting)
            return Error::at(m_position,
                             "objects nested deeper than " + std::to_string(kMaxNesting));
        Component component;
        std::size_t const start = m_position;
        component.class_name = TRY(read_short_string("class name"));
        // Only the root can fail here: a child is read only when its first byte, the length of its
        // class name, is not 0.
        if (component.class_name.empty())
            return Error::at(start, "empty class name");
        component.name = TRY(read_short_string("object name"));
        component.properties = TRY(read_properties(depth));
        while (TRY(peek_u8("list of child objects")) != 0)
            component.children.push_back(TRY(read_component(depth + 1)));
        // Steps over the 0 that the loop only peeked at; otherwise the parent would take it as the
        // end of its own children.
        m_position += 1;
        return component;
    }

  private:
    base::Result<std::vector<Property>> read_properties(std::size_t depth) {
        std::vector<Property> properties;
        while (TRY(peek_u8("property list")) != 0) {
            Property property;
            property.name = TRY(read_short_string("property name"));
            property.value = TRY(read_value(depth, "property " + property.name));
            properties.push_back(std::move(property));
        }
        // The same for the end of the properties: left in place, this 0 would read as an empty
        // list of children.
        m_position += 1;
        return properties;
    }

    base::Result<Value> read_value(std::size_t depth, const std::string& what) {
        std::size_t const type_offset = m_position;
        uint8_t const code = TRY(read_u8("value type of " + what));
        if (code > kLastValueType)
            return Error::at(type_offset,
                             "unknown value type " + std::to_string(code) + " in " + what);
        Value value;
        value.type = static_cast<ValueType>(code);
        switch (value.type) {
        case ValueType::Null:
            return Error::at(type_offset, "vaNull where a value belongs, in " + what);
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            value.integer = TRY(read_signed(fixed_payload_size(value.type), what));
            return value;
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date: {
            // Kept as raw bytes; nothing here converts them to a number.
            auto raw = TRY(read_bytes(fixed_payload_size(value.type), what));
            value.bytes.assign(raw.begin(), raw.end());
            return value;
        }
        case ValueType::String:
        case ValueType::Ident:
            value.text = TRY(read_short_string(what));
            return value;
        case ValueType::LString:
        case ValueType::Utf8String:
            value.text = TRY(read_long_string(what));
            return value;
        case ValueType::WString: {
            std::size_t const length_offset = m_position;
            uint32_t const characters = TRY(read_length(what));
            // The length counts 16-bit units, not bytes: with 5 bytes left at most 2 fit. Halving
            // the remainder avoids doubling a count that could wrap in a 32-bit size_t.
            if (characters > (m_bytes.size() - m_position) / 2)
                return Error::at(length_offset, what + ": " + std::to_string(characters) +
                                                    " characters run past the end of the stream");
            auto raw = TRY(read_bytes(std::size_t{characters} * 2, what));
            for (std::size_t i = 0; i < characters; ++i)
                value.wide.push_back(static_cast<char16_t>(raw[2 * i] | raw[2 * i + 1] << 8));
            return value;
        }
        case ValueType::Binary: {
            std::size_t const length_offset = m_position;
            uint32_t const length = TRY(read_length(what));
            if (length > m_bytes.size() - m_position)
                return Error::at(length_offset, what + ": binary length " + std::to_string(length) +
                                                    " runs past the end of the stream");
            auto raw = TRY(read_bytes(length, what));
            value.bytes.assign(raw.begin(), raw.end());
            return value;
        }
        // No payload follows: the type byte already is the value.
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            return value;
        case ValueType::Set:
            // Short strings up to an empty one: 05 "akTop" 06 "akLeft" 00 gives two elements, and
            // a lone 00 gives an empty set.
            for (;;) {
                std::string element = TRY(read_short_string("set element of " + what));
                if (element.empty())
                    return value;
                value.elements.push_back(std::move(element));
            }
        case ValueType::List:
            // Values share the depth of the objects: a list in a property of the root counts as
            // depth 1, and one in an object at depth 31 is refused. Lists and collections are
            // tested even when empty.
            if (depth + 1 >= kMaxNesting)
                return Error::at(type_offset,
                                 "values nested deeper than " + std::to_string(kMaxNesting));
            while (TRY(peek_u8("list in " + what)) != static_cast<uint8_t>(ValueType::Null))
                value.list.push_back(TRY(read_value(depth + 1, "list in " + what)));
            m_position += 1;
            return value;
        case ValueType::Collection:
            if (depth + 1 >= kMaxNesting)
                return Error::at(type_offset,
                                 "values nested deeper than " + std::to_string(kMaxNesting));
            // An item is an optional integer, its order, then a vaList byte and a property list.
            // Here vaList only marks the start: named properties ended by 0 follow, not the bare
            // values of a real list.
            while (TRY(peek_u8("collection in " + what)) != 0) {
                CollectionItem item;
                std::size_t const item_offset = m_position;
                uint8_t const lead = TRY(read_u8("collection item"));
                if (lead == static_cast<uint8_t>(ValueType::Int8) ||
                    lead == static_cast<uint8_t>(ValueType::Int16) ||
                    lead == static_cast<uint8_t>(ValueType::Int32)) {
                    item.has_order = true;
                    item.order = TRY(read_signed(fixed_payload_size(static_cast<ValueType>(lead)),
                                                 "collection item order"));
                    std::size_t const list_offset = m_position;
                    if (TRY(read_u8("collection item")) != static_cast<uint8_t>(ValueType::List))
                        return Error::at(list_offset, "collection item does not start with vaList");
                } else if (lead != static_cast<uint8_t>(ValueType::List)) {
                    return Error::at(item_offset, "collection item does not start with vaList");
                }
                item.properties = TRY(read_properties(depth + 1));
                value.items.push_back(std::move(item));
            }
            m_position += 1;
            return value;
        }
        // Reached only for a code up to kLastValueType that has no case above.
        return Error::at(type_offset, "unknown value type " + std::to_string(code));
    }

    // Not owned: the bytes must stay valid while the reader works. The finished tree holds copies.
    std::span<const uint8_t> m_bytes;
    // Never past m_bytes.size(), which keeps the "bytes left" subtractions from wrapping.
    std::size_t m_position = 0;
};

} // namespace

base::Result<Component> read_component_stream(std::span<const uint8_t> bytes) {
    StreamReader reader(bytes);
    auto signature = TRY(reader.read_bytes(kStreamSignature.size(), "stream signature"));
    if (!std::equal(signature.begin(), signature.end(), kStreamSignature.begin()))
        return Error::at(0, "stream does not start with \"TPF0\"");
    Component root = TRY(reader.read_component(0));
    // A root that ends early, say through a stray 0, shows up here as leftover bytes instead of
    // passing for a smaller form.
    if (!reader.at_end())
        return Error::at(reader.offset(), "bytes after the root object");
    return root;
}

} // namespace vcl
