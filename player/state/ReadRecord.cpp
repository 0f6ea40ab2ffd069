/*
 * Parses a stored player record strictly from front to back. One ByteReader moves through magic,
 * movie length, movie and property block, and TRY hands the first error straight to the caller.
 * The property values are decoded by their own type codes and then matched against kValueSlots,
 * which also says where each one goes. Offsets in errors count from the record's start, because
 * the movie check is told where its bytes begin.
 */
#include "player/state/ByteReader.h"
#include "player/state/PlayerState.h"
#include "player/state/PropertyLayout.h"

#include <algorithm>

namespace state {

namespace {

using base::Error;

// One decoded value; `type` says which of the other two members holds it.
struct TypedValue {
    VariantType type = VariantType::String;
    std::u16string text;
    bool flag = false;
};

const char* type_name(VariantType type) {
    return type == VariantType::String ? "string" : "boolean";
}

// The length counts bytes and includes the terminator: "High" is stored with length 10, which is
// five units, of which four are returned.
base::Result<std::u16string> read_string_body(ByteReader& reader) {
    std::size_t const length_offset = reader.offset();
    uint32_t const byte_length = TRY(reader.read_u32("string length"));
    if (byte_length % 2 != 0)
        return Error::at(length_offset, "odd string length " + std::to_string(byte_length) +
                                            " (UTF-16 text takes two bytes a character)");
    // Odd lengths are already refused, so only 0 gets caught here. Without this check `characters
    // - 1` below would wrap around.
    if (byte_length < 2)
        return Error::at(length_offset, "string length 0 leaves no room for the terminating zero "
                                        "character (an empty string has length 2)");
    std::size_t const text_offset = reader.offset();
    // Checks the length against the bytes left before anything is reserved, so a huge length fails
    // here instead of asking for memory.
    auto bytes = TRY(reader.read_bytes(byte_length, "string text"));
    std::size_t const characters = byte_length / 2;
    std::u16string text;
    text.reserve(characters - 1);
    for (std::size_t i = 0; i < characters; ++i) {
        auto const unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        bool const last = i + 1 == characters;
        if (last && unit != 0)
            return Error::at(text_offset + 2 * i,
                             "string is missing its terminating zero character");
        // A zero is accepted only as the last unit, so the text returned is always exactly one
        // unit shorter than the stored length says.
        if (!last && unit == 0)
            return Error::at(text_offset + 2 * i, "zero character inside a string");
        if (!last)
            text.push_back(unit);
    }
    return text;
}

// Reads the type code first, since it alone tells how many bytes follow. An unknown code therefore
// ends the parse: there is no way to skip the value.
base::Result<TypedValue> read_typed_value(ByteReader& reader) {
    std::size_t const type_offset = reader.offset();
    uint16_t const code = TRY(reader.read_u16("value type code"));
    TypedValue value;
    switch (code) {
    case static_cast<uint16_t>(VariantType::String):
        value.type = VariantType::String;
        value.text = TRY(read_string_body(reader));
        return value;
    case static_cast<uint16_t>(VariantType::Boolean): {
        std::size_t const flag_offset = reader.offset();
        uint16_t const raw = TRY(reader.read_u16("boolean value"));
        // Only the two stored forms pass; 1, for instance, is an error and not taken as true.
        if (raw != 0xFFFF && raw != 0)
            return Error::at(flag_offset, "boolean value " + std::to_string(raw) +
                                              " is neither 0xFFFF (true) nor 0 (false)");
        value.type = VariantType::Boolean;
        value.flag = raw == 0xFFFF;
        return value;
    }
    default:
        return Error::at(type_offset, "unknown value type code " + std::to_string(code));
    }
}

// Fills `settings` as it goes, so after an error some members are already overwritten; read_record
// drops the whole state in that case.
base::Status read_property_block(ByteReader& reader, PlayerSettings& settings) {
    settings.leading_value = TRY(reader.read_u32("property block leading value"));
    settings.width_himetric = static_cast<int32_t>(TRY(reader.read_u32("player width")));
    settings.height_himetric = static_cast<int32_t>(TRY(reader.read_u32("player height")));

    for (std::size_t index = 0; index < kValueSlots.size(); ++index) {
        // Catches a block that stops cleanly between values, to report how many were found. One
        // that stops inside a value fails in the reader instead, naming the piece cut short.
        if (reader.at_end())
            return Error::at(reader.offset(), "property block ends after " + std::to_string(index) +
                                                  " of " + std::to_string(kPropertyValueCount) +
                                                  " values");
        std::size_t const value_offset = reader.offset();
        TypedValue value = TRY(read_typed_value(reader));
        const ValueSlot& slot = kValueSlots[index];
        // Must come before the assignment below: it ensures that the member pointer picked by the
        // slot's type matches the part of `value` that was filled.
        if (value.type != slot.type)
            return Error::at(value_offset, "value " + std::to_string(index) + " is a " +
                                               type_name(value.type) + ", expected a " +
                                               type_name(slot.type));
        if (slot.type == VariantType::String)
            settings.*slot.text = std::move(value.text);
        else
            settings.*slot.flag = value.flag;
    }

    if (!reader.at_end()) {
        // Tell a seventeenth well-formed value apart from plain garbage: both
        // are refused, but the reason should say which one it was.
        std::size_t const extra_offset = reader.offset();
        std::size_t const extra = reader.remaining();
        // The probe is a copy with its own position, so trying to decode another value leaves
        // `reader` where it was. A well-formed value followed by garbage still counts as an extra
        // value.
        ByteReader probe = reader;
        if (!read_typed_value(probe).is_error())
            return Error::at(extra_offset, "property block holds more than " +
                                               std::to_string(kPropertyValueCount) + " values");
        return Error::at(extra_offset,
                         std::to_string(extra) + " trailing bytes after the last value");
    }
    return {};
}

} // namespace

// Looks at the first eight bytes only, not at the movie's contents. With `base_offset` 8, as in a
// record, a wrong version is reported at offset 11 and a wrong length at 12.
base::Status check_movie_header(std::span<const uint8_t> movie, std::size_t base_offset) {
    ByteReader reader(movie, base_offset);
    auto signature = TRY(reader.read_bytes(3, "movie header"));
    // The range compared is the three bytes read, so the literal's terminating zero plays no part.
    if (!std::equal(signature.begin(), signature.end(), "FWS"))
        return Error::at(base_offset,
                         signature[0] == 'C' && signature[1] == 'W' && signature[2] == 'S'
                             ? "movie is compressed (\"CWS\"); only \"FWS\" is stored"
                             : "movie signature is not \"FWS\"");
    std::size_t const version_offset = reader.offset();
    auto version = TRY(reader.read_bytes(1, "movie version"));
    if (version[0] != kMovieVersion)
        return Error::at(version_offset, "movie version " + std::to_string(version[0]) +
                                             ", expected " + std::to_string(kMovieVersion));
    std::size_t const length_offset = reader.offset();
    uint32_t const file_length = TRY(reader.read_u32("movie file length"));
    // The length in the header covers the whole file, these eight bytes included, so it is
    // compared with the full span.
    if (file_length != movie.size())
        return Error::at(length_offset, "movie file length " + std::to_string(file_length) +
                                            " disagrees with the " + std::to_string(movie.size()) +
                                            " movie bytes stored");
    return {};
}

base::Result<PlayerState> read_record(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    auto magic = TRY(reader.read_bytes(kMagic.size(), "record magic"));
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin()))
        return Error::at(0, "record does not start with \"dOdU\"");

    std::size_t const length_offset = reader.offset();
    uint32_t const movie_length = TRY(reader.read_u32("movie length"));
    // read_bytes would refuse this as well, but at the movie's offset 8; checking here puts the
    // error on the length field at offset 4.
    if (movie_length > reader.remaining())
        return Error::at(length_offset, "movie length " + std::to_string(movie_length) +
                                            " runs past the end of the record (" +
                                            std::to_string(reader.remaining()) + " bytes left)");
    std::size_t const movie_offset = reader.offset();
    auto movie = TRY(reader.read_bytes(movie_length, "movie"));
    // Runs before the copy below, so a refused movie is never copied.
    TRY(check_movie_header(movie, movie_offset));

    PlayerState state;
    // `movie` is only a view into the caller's bytes; the copy lets the returned state outlive
    // them.
    state.movie.assign(movie.begin(), movie.end());
    // Everything after the movie belongs to the property block, which must use up the reader
    // exactly.
    TRY(read_property_block(reader, state.settings));
    return state;
}

} // namespace state
