#include "player/picture/ChangedArea.h"

#include <algorithm>
#include <utility>

namespace picture {

namespace {

// Adds `box`, joining it with every box it overlaps or touches, so that
// no pixel is drawn twice.
void add_box(std::vector<raster::PixelBox>& boxes, raster::PixelBox box) {
    if (box.empty())
        return;
    auto touches = [](const raster::PixelBox& a, const raster::PixelBox& b) {
        return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (touches(boxes[i], box)) {
                box = box.united(boxes[i]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    boxes.push_back(box);
}

} // namespace

std::vector<raster::PixelBox> changed_area(std::span<const ShownItem> before,
                                           std::span<const ShownItem> after) {
    // The old items by fingerprint, to find each new one among them; made
    // at the first item not found in its place, since from one frame to
    // the next most items stand as they were, in the same order.
    std::vector<std::pair<uint64_t, std::size_t>> old_prints;
    auto sort_prints = [&] {
        old_prints.reserve(before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            old_prints.emplace_back(before[i].print, i);
        std::sort(old_prints.begin(), old_prints.end());
    };

    std::vector<bool> kept(before.size(), false);
    std::vector<raster::PixelBox> boxes;
    std::size_t next_old = 0; // kept items must keep their order
    for (const ShownItem& item : after) {
        // The next old item itself is what the search below would find
        // first: the least index from next_old on with this print.
        if (next_old < before.size() && before[next_old].print == item.print) {
            kept[next_old] = true;
            ++next_old;
            continue;
        }
        if (old_prints.empty() && !before.empty())
            sort_prints();
        auto it = std::lower_bound(old_prints.begin(), old_prints.end(),
                                   std::pair<uint64_t, std::size_t>{item.print, next_old});
        if (it != old_prints.end() && it->first == item.print) {
            kept[it->second] = true;
            next_old = it->second + 1;
            continue;
        }
        add_box(boxes, item.box);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!kept[i])
            add_box(boxes, before[i].box);
    }
    if (boxes.size() > kMaxChangedBoxes) {
        raster::PixelBox all;
        for (const raster::PixelBox& box : boxes)
            all = all.united(box);
        boxes.assign(1, all);
    }
    return boxes;
}

} // namespace picture
