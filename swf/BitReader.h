#pragma once

// Reads the format's primitive fields from a byte span: bit fields (UB, SB,
// FB) packed most significant bit first, and byte-aligned little-endian
// integers, floats and strings. A byte-aligned read first skips what is left
// of a partly read byte, as the format's records do. Every read past the
// span is an Error naming the absolute offset (`base_offset` + position).

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace swf {

class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> bytes, std::size_t base_offset = 0)
        : m_bytes(bytes), m_base(base_offset) {}

    // Bit fields; `bits` is at most 32.
    base::Result<uint32_t> ub(unsigned bits);
    base::Result<int32_t> sb(unsigned bits);
    base::Result<int32_t> fb(unsigned bits) { return sb(bits); } // 16.16 fixed point
    base::Result<bool> flag();
    void align() {
        if (m_bit != 0) {
            m_bit = 0;
            ++m_pos;
        }
    }

    base::Result<uint8_t> u8();
    base::Result<uint16_t> u16();
    base::Result<uint32_t> u32();
    base::Result<int16_t> s16();
    base::Result<float> f32();
    base::Result<double> f64();                   // DOUBLE: the high 32-bit half is stored first
    base::Result<std::string> cstring();          // zero-terminated
    base::Result<std::string> string_u8_length(); // UI8 length, no terminator
    base::Result<std::span<const uint8_t>> bytes(std::size_t count);

    // A reader over the next `count` bytes, which this one skips.
    base::Result<BitReader> sub(std::size_t count, std::string_view what);

    // Absolute offset of the next byte-aligned read.
    std::size_t offset() const { return m_base + m_pos + (m_bit != 0 ? 1 : 0); }
    // Absolute offset of the byte holding the next bit.
    std::size_t bit_offset() const { return m_base + m_pos; }
    std::size_t position() const { return m_pos + (m_bit != 0 ? 1 : 0); }
    std::size_t remaining() const { return m_bytes.size() - position(); }
    bool at_end() const { return remaining() == 0; }
    std::span<const uint8_t> data() const { return m_bytes; }

    base::Error error(std::string reason) const {
        return base::Error::at(offset(), std::move(reason));
    }
    // Errors unless every byte has been read.
    base::Status expect_end(std::string_view what) const;

  private:
    base::Status need(std::size_t count, std::string_view what);

    std::span<const uint8_t> m_bytes;
    std::size_t m_base = 0;
    std::size_t m_pos = 0;
    unsigned m_bit = 0; // bits already taken from m_bytes[m_pos]
};

} // namespace swf
