/*
 * Lowers the depth at once when a frame's count falls below it, but raises it only after
 * kFramesToRaise calls without a drop, to the lowest count among them.
 */
#include "player/picture/Backdrop.h"

#include <algorithm>

namespace picture {

std::size_t BackdropDepth::next(std::size_t first_changed) {
    std::size_t const count =
        m_previous == kNone ? first_changed : std::max(first_changed, m_previous);
    m_previous = first_changed;
    if (count < m_depth) {
        m_depth = count;
        m_watched = 0;
        m_floor = kNone;
        return m_depth;
    }
    m_floor = std::min(m_floor, count);
    // At depth 4, counts of 6, 5, 7, 5, 6, 8, 5, 6 raise it to 5 on the eighth call.
    if (++m_watched >= kFramesToRaise) {
        m_depth = m_floor;
        m_watched = 0;
        m_floor = kNone;
    }
    return m_depth;
}

} // namespace picture
