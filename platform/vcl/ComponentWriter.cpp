/*
 * Serialises a Component tree into the binary form stream that read_component_stream parses.
 * write_component walks the tree depth first, while write_properties and write_value append each
 * part to m_out and close lists with a terminator. The buffer's size doubles as the offset in
 * errors. After an error the bytes written so far stay in the buffer, so write_component_stream
 * takes it only once the whole tree has gone through.
 */
#include "platform/vcl/ComponentStream.h"

#include <limits>

namespace vcl {

namespace {

using base::Error;

class StreamWriter {
  public:
    // The stream starts with its signature (given here rather than written
    // into an empty buffer, which g++ 12 at -O3 takes for an overflow).
    explicit StreamWriter(std::span<const uint8_t> signature)
        : m_out(signature.begin(), signature.end()) {}

    // Leaves the buffer moved from, so this is the last call on a writer.
    std::vector<uint8_t> take() { return std::move(m_out); }

    base::Status write_component(const Component& component, std::size_t depth) {
        TRY(check_depth(depth));
        TRY(write_short_string(component.class_name, "class name"));
        TRY(write_short_string(component.name, "object name"));
        TRY(write_properties(component.properties, depth));
        for (const Component& child : component.children)
            TRY(write_component(child, depth + 1));
        // Written even without children, since the reader looks for it after the properties of
        // every object.
        m_out.push_back(0);
        return {};
    }

    void write_bytes(std::span<const uint8_t> bytes) {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }

  private:
    base::Status check_depth(std::size_t depth) const {
        // The reader's limit: depths 0 to 31 pass, so a tree nested too deep fails here and not
        // when it is read back.
        if (depth >= kMaxNesting)
            return Error::at(m_out.size(), "nesting deeper than " + std::to_string(kMaxNesting));
        return {};
    }

    // Low byte first: 300 with size 4 goes out as 2C 01 00 00. Bits beyond `size` bytes are
    // dropped, so callers make sure that the value fits.
    void put_le(uint64_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    base::Status write_short_string(const std::string& text, const char* what) {
        if (text.size() > 255)
            return Error::at(m_out.size(), std::string(what) + " longer than 255 bytes");
        m_out.push_back(static_cast<uint8_t>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
        return {};
    }

    base::Status write_length(std::size_t length) {
        if (length > std::numeric_limits<uint32_t>::max())
            return Error::at(m_out.size(), "length past 32 bits");
        put_le(length, 4);
        return {};
    }

    base::Status write_integer(const Value& value) {
        std::size_t const size = fixed_payload_size(value.type);
        // One byte gives -128 to 127, two bytes -32768 to 32767. Eight bytes take the limits of
        // int64_t directly, because the formula would overflow there.
        int64_t const low =
            size == 8 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (8 * size - 1));
        int64_t const high =
            size == 8 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (8 * size - 1)) - 1;
        if (value.integer < low || value.integer > high)
            return Error::at(m_out.size(), std::to_string(value.integer) + " does not fit " +
                                               std::string(value_type_name(value.type)));
        // The cast gives a negative number its two's complement form, of which put_le keeps the
        // low bytes: -2 in two bytes is FE FF.
        put_le(static_cast<uint64_t>(value.integer), size);
        return {};
    }

    base::Status write_properties(const std::vector<Property>& properties, std::size_t depth) {
        for (const Property& property : properties) {
            if (property.name.empty())
                return Error::at(m_out.size(), "empty property name (a 0 length ends the list)");
            TRY(write_short_string(property.name, "property name"));
            TRY(write_value(property.value, depth));
        }
        m_out.push_back(0);
        return {};
    }

    base::Status write_value(const Value& value, std::size_t depth) {
        // The type byte goes out before the value is checked, so errors about the type itself use
        // size() - 1 to point back at it.
        m_out.push_back(static_cast<uint8_t>(value.type));
        switch (value.type) {
        case ValueType::Null:
            return Error::at(m_out.size() - 1, "vaNull only ends a list; it is no value");
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            return write_integer(value);
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
            // The stream stores no length for these, so a wrong count would shift everything the
            // reader takes afterwards.
            if (value.bytes.size() != fixed_payload_size(value.type))
                return Error::at(m_out.size(),
                                 std::string(value_type_name(value.type)) + " takes " +
                                     std::to_string(fixed_payload_size(value.type)) + " bytes");
            write_bytes(value.bytes);
            return {};
        case ValueType::String:
        case ValueType::Ident:
            return write_short_string(value.text,
                                      value.type == ValueType::String ? "vaString" : "vaIdent");
        case ValueType::LString:
        case ValueType::Utf8String:
            TRY(write_length(value.text.size()));
            m_out.insert(m_out.end(), value.text.begin(), value.text.end());
            return {};
        case ValueType::WString:
            // Counts 16-bit units, as the reader expects: two units give length 2 and then 4
            // bytes.
            TRY(write_length(value.wide.size()));
            for (char16_t unit : value.wide)
                put_le(unit, 2);
            return {};
        case ValueType::Binary:
            TRY(write_length(value.bytes.size()));
            write_bytes(value.bytes);
            return {};
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            return {};
        case ValueType::Set:
            for (const std::string& element : value.elements) {
                if (element.empty())
                    return Error::at(m_out.size(),
                                     "empty set element (an empty name ends the set)");
                TRY(write_short_string(element, "set element"));
            }
            m_out.push_back(0);
            return {};
        case ValueType::List:
            // Tested before the elements, so an empty list at the limit is refused too, just as
            // the reader refuses it.
            TRY(check_depth(depth + 1));
            for (const Value& element : value.list)
                TRY(write_value(element, depth + 1));
            m_out.push_back(static_cast<uint8_t>(ValueType::Null));
            return {};
        case ValueType::Collection:
            TRY(check_depth(depth + 1));
            for (const CollectionItem& item : value.items) {
                // The order is optional and goes out as a whole value, type byte and number, ahead
                // of the vaList byte that opens the item's properties.
                if (item.has_order)
                    TRY(write_value(Value::integer_value(item.order), depth + 1));
                m_out.push_back(static_cast<uint8_t>(ValueType::List));
                TRY(write_properties(item.properties, depth + 1));
            }
            m_out.push_back(0);
            return {};
        }
        // Reached only when value.type holds a number that no case above covers.
        return Error::at(m_out.size() - 1,
                         "unknown value type " + std::to_string(static_cast<int>(value.type)));
    }

    std::vector<uint8_t> m_out;
};

} // namespace

base::Result<std::vector<uint8_t>> write_component_stream(const Component& root) {
    StreamWriter writer(kStreamSignature);
    TRY(writer.write_component(root, 0));
    return writer.take();
}

} // namespace vcl
