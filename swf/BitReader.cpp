/*
 * Moves one cursor, a byte position plus the count of bits used in that byte, over a borrowed
 * span. Bit fields are cut by ub(), on which sb() and flag() build; byte-aligned reads align first
 * and check the length before touching memory. The bit count stays below 8 and is nonzero only
 * inside a byte that exists, so the size subtractions cannot wrap.
 */
#include "swf/BitReader.h"

#include "base/BitCast.h"
#include <bit>
#include <cstring>

namespace swf {

// Aligns even when the check then fails. Comparing with the bytes left, rather than adding count
// to the position, keeps a huge count from overflowing.
base::Status BitReader::need(std::size_t count, std::string_view what) {
    align();
    if (m_bytes.size() - m_pos < count)
        return error(std::string(what) + " runs past the end of its record");
    return {};
}

base::Result<uint32_t> BitReader::ub(unsigned bits) {
    VERIFY(bits <= 32);
    std::size_t available = (m_bytes.size() - m_pos) * 8 - m_bit;
    if (bits > available)
        return base::Error::at(bit_offset(), "bit field runs past the end of its record");
    // Must return before the shift below, which for a zero width would be by 64 bits and
    // undefined.
    if (bits == 0)
        return 0u;
    // Shapes are mostly bit fields, most of reading a movie: away from the
    // record's end a field is cut from the next eight bytes at once (it
    // spans at most five, with the bits already read of the first).
    if (m_bytes.size() - m_pos >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, m_bytes.data() + m_pos, sizeof word);
        // Puts the first byte of the record in the top bits, matching the most-significant-first
        // packing.
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        unsigned const end = m_bit + bits;
        // The left shift drops bits already read, the right shift those after the field: with
        // m_bit 3 and bits 5, shifts of 3 and 59.
        uint64_t const value = (word << m_bit) >> (64 - bits);
        m_pos += end / 8;
        m_bit = end % 8;
        return static_cast<uint32_t>(value);
    }
    // Near the end, as many bits at a time as the current byte holds.
    uint64_t value = 0;
    for (unsigned left = bits; left > 0;) {
        unsigned const in_byte = 8 - m_bit;
        unsigned const take = left < in_byte ? left : in_byte;
        // With byte 10110100, m_bit 3 and 2 bits left, the shift is 3 and the mask 3, giving
        // binary 10.
        unsigned const part = (m_bytes[m_pos] >> (in_byte - take)) & ((1u << take) - 1);
        value = (value << take) | part;
        left -= take;
        m_bit += take;
        if (m_bit == 8) {
            m_bit = 0;
            ++m_pos;
        }
    }
    return static_cast<uint32_t>(value);
}

base::Result<int32_t> BitReader::sb(unsigned bits) {
    uint32_t raw = TRY(ub(bits));
    if (bits == 0)
        return 0;
    // Binary 1101 in 4 bits becomes -3. A full 32-bit field already has its sign in place, and
    // shifting by 32 would be undefined.
    if (bits < 32 && (raw & (1u << (bits - 1))) != 0)
        raw |= ~((1u << bits) - 1); // sign-extend from the field's top bit
    return static_cast<int32_t>(raw);
}

base::Result<bool> BitReader::flag() {
    return TRY(ub(1)) != 0;
}

base::Result<uint8_t> BitReader::u8() {
    TRY(need(1, "byte field"));
    return m_bytes[m_pos++];
}

base::Result<uint16_t> BitReader::u16() {
    TRY(need(2, "16-bit field"));
    uint16_t v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

base::Result<uint32_t> BitReader::u32() {
    TRY(need(4, "32-bit field"));
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_bytes[m_pos + static_cast<std::size_t>(i)];
    m_pos += 4;
    return v;
}

base::Result<int16_t> BitReader::s16() {
    return static_cast<int16_t>(TRY(u16()));
}

base::Result<float> BitReader::f32() {
    static_assert(sizeof(float) == 4);
    return base::bit_cast<float>(TRY(u32()));
}

base::Result<double> BitReader::f64() {
    static_assert(sizeof(double) == 8);
    uint64_t high = TRY(u32());
    uint64_t low = TRY(u32());
    return base::bit_cast<double>((high << 32) | low);
}

base::Result<std::string> BitReader::cstring() {
    align();
    const uint8_t* begin = m_bytes.data() + m_pos;
    const void* nul = std::memchr(begin, 0, m_bytes.size() - m_pos);
    if (nul == nullptr)
        return error("string has no terminating zero before the end of its record");
    // The length leaves out the zero, but the position moves past it.
    std::size_t length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - begin);
    std::string s(reinterpret_cast<const char*>(begin), length);
    m_pos += length + 1;
    return s;
}

base::Result<std::string> BitReader::string_u8_length() {
    uint8_t length = TRY(u8());
    auto chars = TRY(bytes(length));
    return std::string(reinterpret_cast<const char*>(chars.data()), chars.size());
}

base::Result<std::span<const uint8_t>> BitReader::bytes(std::size_t count) {
    TRY(need(count, "byte block"));
    // A view into the reader's input, not a copy, so it is valid only as long as those bytes.
    auto out = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return out;
}

base::Result<BitReader> BitReader::sub(std::size_t count, std::string_view what) {
    TRY(need(count, what));
    // The new base keeps error offsets absolute in nested readers.
    BitReader inner(m_bytes.subspan(m_pos, count), m_base + m_pos);
    m_pos += count;
    return inner;
}

base::Status BitReader::expect_end(std::string_view what) const {
    // A partly read byte counts as read, so unused padding bits pass.
    if (!at_end())
        return error(std::to_string(remaining()) + " bytes left over at the end of " +
                     std::string(what));
    return {};
}

} // namespace swf
