/*
 * Appends fields to a growing byte vector, with m_bit telling how much of the last byte is in use.
 * Bit writes add a zero byte when they need one and set bits in it, so padding is already zero
 * when a byte-aligned write resets m_bit. Values that do not fit their field stop on VERIFY
 * instead of being cut.
 */
#include "swf/BitWriter.h"

#include "base/Result.h"

#include "base/BitCast.h"

#include <bit>

namespace swf {

unsigned unsigned_bits(uint32_t value) {
    return static_cast<unsigned>(std::bit_width(value));
}

unsigned signed_bits(int32_t value) {
    if (value == 0)
        return 0;
    // One sign bit plus the magnitude bits of the value (or of ~value when negative).
    uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // For 5 the magnitude takes 3 bits, giving 4; for -3 the complement is 2, which takes 2 bits,
    // giving 3.
    return unsigned_bits(magnitude) + 1;
}

void BitWriter::ub(unsigned bits, uint32_t value) {
    VERIFY(bits <= 32);
    VERIFY(bits == 32 || (value >> bits) == 0);
    for (unsigned i = bits; i-- > 0;) {
        // A byte is added only when a bit is about to go into it, so a zero-width field writes
        // nothing.
        if (m_bit == 0)
            m_out.push_back(0);
        if ((value >> i) & 1u)
            m_out.back() = static_cast<uint8_t>(m_out.back() | (0x80u >> m_bit));
        m_bit = (m_bit + 1) % 8;
    }
}

void BitWriter::sb(unsigned bits, int32_t value) {
    VERIFY(signed_bits(value) <= bits);
    // Width 32 is handled apart because shifting a 32-bit value by 32 is undefined.
    uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    ub(bits, static_cast<uint32_t>(value) & mask);
}

void BitWriter::u8(uint8_t v) {
    align();
    m_out.push_back(v);
}

void BitWriter::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v & 0xFF));
    u8(static_cast<uint8_t>(v >> 8));
}

void BitWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        u8(static_cast<uint8_t>(v >> (8 * i)));
}

void BitWriter::f32(float v) {
    u32(base::bit_cast<uint32_t>(v));
}

void BitWriter::f64(double v) {
    uint64_t bits = base::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(bits >> 32));
    u32(static_cast<uint32_t>(bits));
}

void BitWriter::cstring(std::string_view s) {
    align();
    // A zero inside would end the string early when read back.
    VERIFY(s.find('\0') == std::string_view::npos);
    m_out.insert(m_out.end(), s.begin(), s.end());
    m_out.push_back(0);
}

void BitWriter::string_u8_length(std::string_view s) {
    VERIFY(s.size() <= 0xFF);
    u8(static_cast<uint8_t>(s.size()));
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void BitWriter::bytes(std::span<const uint8_t> b) {
    align();
    m_out.insert(m_out.end(), b.begin(), b.end());
}

void BitWriter::patch_u16(std::size_t at, uint16_t v) {
    // Patching can only replace bytes that exist; it neither grows the output nor moves the write
    // position.
    VERIFY(at + 2 <= m_out.size());
    m_out[at] = static_cast<uint8_t>(v & 0xFF);
    m_out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void BitWriter::patch_u32(std::size_t at, uint32_t v) {
    VERIFY(at + 4 <= m_out.size());
    for (std::size_t i = 0; i < 4; ++i)
        m_out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace swf
