#pragma once

// Little-endian reads over a byte span that never pass its end: each read
// either yields a value or an Error at the offset where the value starts.

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace state {

class ByteReader {
  public:
    // `base_offset` is added to every offset reported, so a reader over part of
    // a larger input reports positions in that input.
    explicit ByteReader(std::span<const uint8_t> bytes, std::size_t base_offset = 0)
        : m_bytes(bytes), m_base(base_offset) {}

    std::size_t offset() const { return m_base + m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    bool at_end() const { return m_position == m_bytes.size(); }

    base::Result<std::span<const uint8_t>> read_bytes(std::size_t count, const char* what) {
        if (count > remaining())
            return base::Error::at(offset(), std::string(what) + " runs past the end (needs " +
                                                 std::to_string(count) + " bytes, " +
                                                 std::to_string(remaining()) + " left)");
        auto part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }

    base::Result<uint16_t> read_u16(const char* what) {
        auto b = TRY(read_bytes(2, what));
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }

    base::Result<uint32_t> read_u32(const char* what) {
        auto b = TRY(read_bytes(4, what));
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }

  private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_base = 0;
    std::size_t m_position = 0;
};

} // namespace state
