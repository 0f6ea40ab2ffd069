#include "player/state/PlayerState.h"
#include "player/state/PropertyLayout.h"

#include <limits>

namespace state {

namespace {

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_string(std::vector<uint8_t>& out, const std::u16string& text) {
    // The length counts the terminating zero character, so an empty string is
    // stored with length 2, never 0.
    std::size_t const byte_length = 2 * (text.size() + 1);
    VERIFY(byte_length <= std::numeric_limits<uint32_t>::max());
    put_u16(out, static_cast<uint16_t>(VariantType::String));
    put_u32(out, static_cast<uint32_t>(byte_length));
    for (char16_t unit : text)
        put_u16(out, static_cast<uint16_t>(unit));
    put_u16(out, 0);
}

void put_boolean(std::vector<uint8_t>& out, bool value) {
    put_u16(out, static_cast<uint16_t>(VariantType::Boolean));
    put_u16(out, value ? 0xFFFF : 0);
}

} // namespace

std::vector<uint8_t> write_record(std::span<const uint8_t> movie, const PlayerSettings& settings) {
    VERIFY(movie.size() <= std::numeric_limits<uint32_t>::max() - kRecordHeaderSize);
    // Made from the magic rather than inserted into an empty vector: g++ 12
    // for 32-bit targets warns of an overflow in that insert that cannot happen.
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    out.reserve(kRecordHeaderSize + movie.size() + kPropertyBlockSize);
    put_u32(out, static_cast<uint32_t>(movie.size()));
    out.insert(out.end(), movie.begin(), movie.end());

    put_u32(out, settings.leading_value);
    put_u32(out, static_cast<uint32_t>(settings.width_himetric));
    put_u32(out, static_cast<uint32_t>(settings.height_himetric));
    for (const ValueSlot& slot : kValueSlots) {
        if (slot.type == VariantType::String)
            put_string(out, settings.*slot.text);
        else
            put_boolean(out, settings.*slot.flag);
    }
    return out;
}

} // namespace state
