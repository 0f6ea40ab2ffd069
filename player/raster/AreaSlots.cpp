// draw() with several fills: the slots' rows of one pixel row turned into
// colours and drawn. The method: AreaFill.cpp.
//
// Between the columns that edges touched every fill's coverage stays what
// it was, so the colour does too: the slots are summed only at touched
// columns (one bit each in m_touched), and the runs between are drawn with
// the colour of the column before them, stored whole where it is opaque.
// At a touched column only the slots written there (m_column_slots) are
// summed, and only those whose sum is not 0 make up the colour: a layer of
// many fills costs at each column what the few that meet there cost.

#include "player/raster/FillRasterizer.h"

#include "player/raster/Blend.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace raster {

void FillRasterizer::mark_touched(int first, int last, uint64_t slots) {
    for (int x = first; x <= last; ++x) {
        m_touched[static_cast<std::size_t>(x) >> 6] |= uint64_t{1} << (x & 63);
        m_column_slots[static_cast<std::size_t>(x)] |= slots;
    }
}

namespace {

// Calls `visit` for each slot of `bits` from the lowest, or for every slot
// of a layer of more than 64, whose bits do not tell them all.
template <typename Visit>
[[gnu::always_inline]] inline void for_each_slot(uint64_t bits, std::size_t slots, Visit visit) {
    if (slots > 64) {
        for (std::size_t slot = 1; slot < slots; ++slot)
            visit(slot);
        return;
    }
    while (bits != 0) {
        visit(static_cast<std::size_t>(std::countr_zero(bits)));
        bits &= bits - 1;
    }
}

} // namespace

void FillRasterizer::composite_slots(Bitmap& target, int y) {
    if (m_row_used.max < m_row_used.min)
        return;
    std::size_t const stride = static_cast<std::size_t>(m_pass.width) + 2;
    std::size_t const slots = m_pass.fill_of_slot.size();
    int const last = std::min(m_row_used.max, m_pass.width + 1);
    int const paint_first = m_pass.paint_xmin, paint_last = m_pass.paint_xmax - 1;
    Pixel* const row = target.row(y);
    m_sums.assign(slots, 0.0f);
    float* const sums = m_sums.data();
    Paint const* const paints = m_slot_paints.data();
    // The slots whose running sum is not 0: only they add to the colour (a
    // slot of sum 0 would add exactly 0), and only the slots written at a
    // column change their sums there.
    uint64_t live = 0;
    auto update_live = [&](std::size_t slot) {
        if (slot >= 64)
            return;
        uint64_t const bit = uint64_t{1} << slot;
        live = sums[slot] != 0.0f ? live | bit : live & ~bit;
    };

    // The colour every slot's coverage adds up to, in slot order.
    float color[4] = {0, 0, 0, 0};
    auto find_color = [&] {
#if defined(__SSE2__)
        __m128 sum = _mm_setzero_ps();
        for_each_slot(live, slots, [&](std::size_t slot) {
            float const covered = std::min(std::abs(sums[slot]), 1.0f);
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&paints[slot].r), _mm_set1_ps(covered)));
        });
        _mm_storeu_ps(color, sum);
#else
        color[0] = color[1] = color[2] = color[3] = 0;
        for_each_slot(live, slots, [&](std::size_t slot) {
            float const covered = std::min(std::abs(sums[slot]), 1.0f);
            color[0] += paints[slot].r * covered;
            color[1] += paints[slot].g * covered;
            color[2] += paints[slot].b * covered;
            color[3] += paints[slot].a * covered;
        });
#endif
    };
    auto draw_run = [&](int from, int to) {
        from = std::max(from, paint_first);
        to = std::min(to, paint_last);
        if (from > to)
            return;
        float const alpha = std::min(color[3], 1.0f);
        if (alpha <= kInvisible)
            return;
        if (alpha >= 1.0f) {
            Pixel const solid{to_byte(std::min(color[0], 1.0f)), to_byte(std::min(color[1], 1.0f)),
                              to_byte(std::min(color[2], 1.0f)), 255};
            fill_pixels(row + from, row + to + 1, solid);
            return;
        }
        blend_run(row + from, row + to + 1, color[0], color[1], color[2], color[3]);
    };

    // The first column past which some slot touched nothing more.
    auto end_of = [&](std::size_t slot) {
        return std::min(m_area_used[slot].max, m_pass.width + 1);
    };
    auto next_end_after = [&](int x) {
        int next = INT32_MAX;
        for (std::size_t slot = 1; slot < slots; ++slot)
            if (int const end = end_of(slot); end > x && m_area_used[slot].min <= end)
                next = std::min(next, end);
        return next;
    };
    int next_end = next_end_after(m_row_used.min - 1);
    int previous = m_row_used.min - 1;
    std::size_t const first_word = static_cast<std::size_t>(m_row_used.min) >> 6;
    std::size_t const last_word = static_cast<std::size_t>(last) >> 6;
    for (std::size_t word = first_word; word <= last_word; ++word) {
        uint64_t bits = m_touched[word];
        m_touched[word] = 0;
        while (bits != 0) {
            int const x = static_cast<int>(word * 64) + std::countr_zero(bits);
            bits &= bits - 1;
            if (x > previous + 1)
                draw_run(previous + 1, x - 1);
            uint64_t const written = m_column_slots[static_cast<std::size_t>(x)];
            m_column_slots[static_cast<std::size_t>(x)] = 0;
            for_each_slot(written, slots, [&](std::size_t slot) {
                float* const area = m_area.data() + slot * stride;
                sums[slot] += area[x];
                area[x] = 0;
                update_live(slot);
            });
            find_color();
            if (x >= paint_first && x <= paint_last)
                blend(row[x], color[0], color[1], color[2], color[3]);
            // Past the last column a slot touched its coverage carries on
            // only if it shows (edges right of the clip were dropped); what
            // is left of rounding is let go.
            if (x >= next_end) {
                bool ended = false;
                for (std::size_t slot = 1; slot < slots; ++slot) {
                    if (end_of(slot) == x && std::abs(sums[slot]) < kInvisible &&
                        sums[slot] != 0.0f) {
                        sums[slot] = 0;
                        update_live(slot);
                        ended = true;
                    }
                }
                if (ended)
                    find_color();
                next_end = next_end_after(x);
            }
            previous = x;
        }
    }
    draw_run(previous + 1, paint_last);
    for (std::size_t slot = 0; slot < slots; ++slot)
        m_area_used[slot] = Range{m_pass.width + 1, -1};
    m_row_used = Range{m_pass.width + 1, -1};
}

} // namespace raster
