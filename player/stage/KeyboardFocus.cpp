/*
 * Finds the next object for the keyboard by rebuilding the whole list on each step: order() walks
 * the display tree, sorts what it finds by the top left corner of its stage box, and step() treats
 * the result as a ring. No order is kept between calls, so objects that moved, appeared or
 * vanished count at the next step. step() only returns its choice; the caller stores it with
 * set_button().
 */
#include "player/stage/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

namespace stage {

std::vector<const Instance*> KeyboardFocus::order() const {
    struct Placed {
        const Instance* instance;
        double top, left;
    };
    std::vector<Placed> placed;
    std::vector<const Instance*> pending{&m_display.root()};
    while (!pending.empty()) {
        const Instance* clip = pending.back();
        pending.pop_back();
        for (const auto& [depth, child] : clip->children) {
            const Instance* i = child.get();
            // Tested before a clip is pushed, so a hidden clip takes everything inside it out of
            // the order.
            if (!i->visible)
                continue;
            if (i->kind == InstanceKind::Clip) {
                pending.push_back(i);
            } else if (i->kind == InstanceKind::Button || i->is_input_field()) {
                // Whole pixels, so that objects on one line go left to right
                // though their tops differ by a fraction.
                if (auto box = stage_bounds(*i))
                    placed.push_back({i, std::round(box->ymin), std::round(box->xmin)});
            }
        }
    }
    // Stable: objects at one place keep their depth order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<const Instance*> result;
    result.reserve(placed.size());
    for (const Placed& p : placed)
        result.push_back(p.instance);
    return result;
}

const Instance* KeyboardFocus::step(const Instance* current, bool forward) {
    m_ring_shown = true;
    const std::vector<const Instance*> all = order();
    if (all.empty())
        return nullptr;
    auto const at = std::find(all.begin(), all.end(), current);
    const auto count = static_cast<std::ptrdiff_t>(all.size());
    std::ptrdiff_t index = 0;
    // A null or no longer listed `current` enters at either end. Going back adds count - 1 so the
    // index never turns negative: with 3 objects, from 0, (0 + 2) % 3 = 2.
    if (at == all.end())
        index = forward ? 0 : count - 1;
    else
        index = ((at - all.begin()) + (forward ? 1 : count - 1)) % count;
    return all[static_cast<std::size_t>(index)];
}

void KeyboardFocus::pointer_pressed() {
    m_ring_shown = false;
    m_button = 0;
}

} // namespace stage
