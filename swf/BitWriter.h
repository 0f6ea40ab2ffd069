#pragma once

// Writes the format's primitive fields: bit fields packed most significant
// bit first, and byte-aligned little-endian integers, floats and strings. A
// byte-aligned write first pads a partly written byte with zero bits.
// Also the width rules the writer uses to keep every field minimal.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace swf {

// Smallest UB width holding `value` (0 for 0).
unsigned unsigned_bits(uint32_t value);
// Smallest SB width holding `value` (0 for 0, 1 for -1, 2 for 1).
unsigned signed_bits(int32_t value);

class BitWriter {
  public:
    void ub(unsigned bits, uint32_t value);
    void sb(unsigned bits, int32_t value);
    void fb(unsigned bits, int32_t value) { sb(bits, value); }
    void flag(bool value) { ub(1, value ? 1 : 0); }
    void align() { m_bit = 0; }

    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void f32(float v);
    void f64(double v); // DOUBLE: the high 32-bit half first
    void cstring(std::string_view s);
    void string_u8_length(std::string_view s);
    void bytes(std::span<const uint8_t> b);

    // Overwrites bytes already written (for lengths and offsets known later).
    void patch_u16(std::size_t at, uint16_t v);
    void patch_u32(std::size_t at, uint32_t v);

    std::size_t size() const { return m_out.size(); }
    const std::vector<uint8_t>& data() const { return m_out; }
    std::vector<uint8_t> take() { return std::move(m_out); }

  private:
    std::vector<uint8_t> m_out;
    unsigned m_bit = 0; // bits used in the last byte; 0 when aligned
};

} // namespace swf
