#include "player/image/PictureDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace image {

namespace {

// Deflate's largest match and farthest distance.
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxDistance = 32768;

// Bits go out least significant first; Huffman codes are stored reversed so
// that they go out the same way.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void put(uint32_t bits, unsigned count) {
        m_buffer |= static_cast<uint64_t>(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            uint8_t const bytes[4] = {
                static_cast<uint8_t>(m_buffer), static_cast<uint8_t>(m_buffer >> 8),
                static_cast<uint8_t>(m_buffer >> 16), static_cast<uint8_t>(m_buffer >> 24)};
            m_out.insert(m_out.end(), bytes, bytes + 4);
            m_buffer >>= 32;
            m_count -= 32;
        }
    }
    void flush() {
        while (m_count > 0) {
            m_out.push_back(static_cast<uint8_t>(m_buffer));
            m_buffer >>= 8;
            m_count = m_count > 8 ? m_count - 8 : 0;
        }
    }

  private:
    std::vector<uint8_t>& m_out;
    uint64_t m_buffer = 0;
    unsigned m_count = 0;
};

uint32_t reversed(uint32_t code, unsigned length) {
    uint32_t out = 0;
    for (unsigned i = 0; i < length; ++i) {
        out = out << 1 | (code & 1);
        code >>= 1;
    }
    return out;
}

struct Code {
    uint32_t bits = 0; // reversed, with any extra bits above
    unsigned length = 0;
};

// The fixed literal/length codes (RFC 1951, 3.2.6).
constexpr Code fixed_symbol(unsigned symbol) {
    if (symbol < 144)
        return {0x30 + symbol, 8};
    if (symbol < 256)
        return {0x190 + (symbol - 144), 9};
    if (symbol < 280)
        return {symbol - 256, 7};
    return {0xC0 + (symbol - 280), 8};
}

struct Tables {
    std::array<Code, 256> literal{};
    std::array<Code, kMaxMatch + 1> length{}; // code and extra bits together
    Tables() {
        for (unsigned s = 0; s < 256; ++s) {
            Code const c = fixed_symbol(s);
            literal[s] = {reversed(c.bits, c.length), c.length};
        }
        // Length codes 257..285: base lengths and extra bits.
        static constexpr std::array<uint16_t, 29> kBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<uint8_t, 29> kExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (std::size_t n = kMinMatch; n <= kMaxMatch; ++n) {
            std::size_t i = kBase.size() - 1;
            while (kBase[i] > n)
                --i;
            Code const c = fixed_symbol(257 + static_cast<unsigned>(i));
            uint32_t const extra = static_cast<uint32_t>(n - kBase[i]);
            length[n] = {reversed(c.bits, c.length) | extra << c.length, c.length + kExtra[i]};
        }
    }
};

const Tables& tables() {
    static const Tables kTables;
    return kTables;
}

// The distance code (5 bits, fixed) and its extra bits, together.
Code distance_code(std::size_t distance) {
    if (distance <= 4)
        return {reversed(static_cast<uint32_t>(distance - 1), 5), 5};
    // Codes 4 and up come in pairs per power of two.
    unsigned const high =
        31 - static_cast<unsigned>(__builtin_clz(static_cast<uint32_t>(distance - 1)));
    unsigned const extra_bits = high - 1;
    uint32_t const half = static_cast<uint32_t>((distance - 1) >> extra_bits) & 1;
    uint32_t const code = 2 * high + half;
    uint32_t const extra = static_cast<uint32_t>(distance - 1) & ((1u << extra_bits) - 1);
    return {reversed(code, 5) | extra << 5, 5 + extra_bits};
}

// How many bytes from `a` equal those from `b`, at most `limit`.
std::size_t common_length(const uint8_t* a, const uint8_t* b, std::size_t limit) {
    std::size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + static_cast<std::size_t>(__builtin_ctzll(x ^ y)) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// The stream's check (RFC 1950, 8.2), sixteen bytes at a time where SSE2 is
// there: zlib's own takes as long as all the rest of the packing.
uint32_t adler32_of(const uint8_t* p, std::size_t size) {
    constexpr uint64_t kBase = 65521;
    uint64_t a = 1;
    uint64_t b = 0;
#if defined(__SSE2__)
    __m128i const zero = _mm_setzero_si128();
    __m128i const weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    __m128i const weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        // A block short enough that no 32-bit lane overflows.
        std::size_t const chunks = std::min<std::size_t>(size / 16, 5536 / 16);
        __m128i sums = zero;     // bytes so far in this block
        __m128i prefixes = zero; // `sums` as it stood before each chunk, added up
        __m128i weighted = zero; // each chunk's bytes weighted 16 down to 1
        for (std::size_t j = 0; j < chunks; ++j) {
            __m128i const v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
            prefixes = _mm_add_epi32(prefixes, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weights_low));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weights_high));
        }
        auto total = [](__m128i x) {
            alignas(16) uint32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), x);
            return static_cast<uint64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        };
        b = (b + 16 * chunks * a + 16 * total(prefixes) + total(weighted)) % kBase;
        a = (a + total(sums)) % kBase;
        p += 16 * chunks;
        size -= 16 * chunks;
    }
#endif
    while (size > 0) {
        std::size_t const n = std::min<std::size_t>(size, 5552);
        for (std::size_t i = 0; i < n; ++i) {
            a += p[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
        p += n;
        size -= n;
    }
    return static_cast<uint32_t>(b << 16 | a);
}

} // namespace

std::vector<uint8_t> deflate_picture_rows(std::span<const uint8_t> data, std::size_t row_bytes) {
    Tables const& t = tables();
    std::vector<uint8_t> out;
    out.reserve(data.size() / 8 + 64);
    out.push_back(0x78); // deflate, 32 KiB window
    out.push_back(0x01); // fastest; the check bits make 0x7801 a multiple of 31
    BitWriter bits(out);
    bits.put(1, 1); // the final block
    bits.put(1, 2); // fixed Huffman codes

    // Rows farther apart than the window can only run.
    bool const up = row_bytes > 0 && row_bytes <= kMaxDistance;
    Code const up_code = up ? distance_code(row_bytes) : Code{};
    Code const run_code = distance_code(1);
    uint8_t const* p = data.data();
    std::size_t const size = data.size();
    std::size_t i = 0;
    while (i < size) {
        std::size_t const limit = std::min(kMaxMatch, size - i);
        std::size_t above = 0;
        if (up && i >= row_bytes)
            above = common_length(p + i, p + i - row_bytes, limit);
        std::size_t run = 0;
        // A run of the byte before is a match one byte back that overlaps
        // itself.
        if (i >= 1 && p[i] == p[i - 1])
            run = common_length(p + i, p + i - 1, limit);
        if (std::max(above, run) >= kMinMatch) {
            // A run's distance takes fewer bits than a row's.
            bool const take_above = above > run;
            std::size_t const n = take_above ? above : run;
            Code const& length = t.length[n];
            Code const& distance = take_above ? up_code : run_code;
            bits.put(length.bits, length.length);
            bits.put(distance.bits, distance.length);
            i += n;
        } else {
            Code const& literal = t.literal[p[i]];
            bits.put(literal.bits, literal.length);
            ++i;
        }
    }
    Code const end = fixed_symbol(256);
    bits.put(reversed(end.bits, end.length), end.length);
    bits.flush();

    uint32_t const check = adler32_of(p, size);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(check >> shift));
    return out;
}

} // namespace image
