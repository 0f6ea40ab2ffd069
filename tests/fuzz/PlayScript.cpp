/*
 * Reads fuzz inputs through a cursor and builds them with a writer that appends to one buffer in
 * call order. The writer checks no order, so the payload of the movie choice must be written
 * before the first event, and patches(k) before its k patch() calls.
 */
#include "tests/fuzz/PlayScript.h"

#include <algorithm>
#include <cmath>

namespace fuzzing {

uint8_t InputCursor::u8() {
    return at_end() ? 0 : m_bytes[m_at++];
}

uint16_t InputCursor::u16() {
    // Two statements fix the order: the operands of | may be evaluated either way round, and the
    // low byte comes first.
    uint16_t low = u8();
    uint16_t high = u8();
    return static_cast<uint16_t>(low | (high << 8));
}

std::span<const uint8_t> InputCursor::take(std::size_t n) {
    std::size_t start = std::min(m_at, m_bytes.size());
    std::size_t count = std::min(n, m_bytes.size() - start);
    m_at = start + count;
    return m_bytes.subspan(start, count);
}

double decode_coordinate(uint16_t v, double min, double max) {
    // Dividing by 65535 makes both ends reachable: for x, 0 gives -75 and 65535 gives 625.
    return min + (max - min) * (static_cast<double>(v) / 65535.0);
}

uint16_t encode_coordinate(double c, double min, double max) {
    double t = std::clamp((c - min) / (max - min), 0.0, 1.0);
    return static_cast<uint16_t>(std::lround(t * 65535.0));
}

void PlayScriptWriter::u16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void PlayScriptWriter::point(movie::Point at) {
    u16(encode_coordinate(at.x, kMinX, kMaxX));
    u16(encode_coordinate(at.y, kMinY, kMaxY));
}

void PlayScriptWriter::own_movie(std::span<const uint8_t> movie) {
    // Cut to what a UI16 can count, so the length always matches the bytes that follow.
    std::size_t n = std::min<std::size_t>(movie.size(), 0xFFFF);
    u16(static_cast<uint16_t>(n));
    m_bytes.insert(m_bytes.end(), movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(n));
}

void PlayScriptWriter::patch(uint16_t offset, uint8_t mask) {
    u16(offset);
    m_bytes.push_back(mask);
}

void PlayScriptWriter::ticks(int count) {
    while (count > 0) {
        int step = std::min(count, 8);
        op(PlayOp::Tick);
        // The operand is one less than the ticks: 20 becomes 7, 7, 3. A count of zero or less
        // writes nothing.
        m_bytes.push_back(static_cast<uint8_t>(step - 1));
        count -= step;
    }
}

void PlayScriptWriter::move(movie::Point at) {
    op(PlayOp::Move);
    point(at);
}

void PlayScriptWriter::click(movie::Point at) {
    op(PlayOp::Click);
    point(at);
}

void PlayScriptWriter::text(const std::string& utf8) {
    // Longer text goes as several events of at most 31 bytes.
    std::size_t at = 0;
    // Runs at least once, so empty text still writes a Text event of length 0. A split may fall
    // inside a UTF-8 character.
    do {
        std::size_t n = std::min<std::size_t>(utf8.size() - at, 31);
        op(PlayOp::Text);
        m_bytes.push_back(static_cast<uint8_t>(n));
        m_bytes.insert(m_bytes.end(), utf8.begin() + static_cast<std::ptrdiff_t>(at),
                       utf8.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < utf8.size());
}

void PlayScriptWriter::key(stage::EditKey key) {
    op(PlayOp::Key);
    m_bytes.push_back(static_cast<uint8_t>(key));
}

} // namespace fuzzing
