#include "platform/ui/MainIcon.h"

#include "platform/ui/ImageFile.h"

#include <initializer_list>

namespace ui {

namespace {

enum PaletteIndex {
    kBlack = 0,
    kGreen = 2,
    kOlive = 3,
    kNavy = 4,
    kLime = 10,
    kYellow = 11,
    kBlue = 12,
    kAqua = 14
};

struct Vertex {
    double x;
    double y;
};

// Which of the 32 x 32 pixels a figure covers, sampled at pixel centres.
struct Mask {
    std::array<bool, kIconSize * kIconSize> bits{};

    bool at(int x, int y) const {
        if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize)
            return false;
        return bits[static_cast<std::size_t>(y * kIconSize + x)];
    }
    void set(int x, int y) { bits[static_cast<std::size_t>(y * kIconSize + x)] = true; }
    // Covered pixels with a side neighbour outside the figure: its outline.
    bool on_edge(int x, int y) const {
        return at(x, y) && (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1));
    }
};

template <typename Inside> Mask sample(Inside inside) {
    Mask mask;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (inside(x + 0.5, y + 0.5))
                mask.set(x, y);
        }
    }
    return mask;
}

// Even-odd rule: a point is inside when a ray to its right crosses the outline an odd number of
// times.
Mask polygon(std::initializer_list<Vertex> vertices) {
    return sample([&](double px, double py) {
        bool inside = false;
        const Vertex* previous = vertices.end() - 1;
        for (const Vertex& v : vertices) {
            if ((v.y > py) != (previous->y > py)) {
                double cross_x = v.x + (py - v.y) * (previous->x - v.x) / (previous->y - v.y);
                if (px < cross_x)
                    inside = !inside;
            }
            previous = &v;
        }
        return inside;
    });
}

Mask ellipse(double cx, double cy, double rx, double ry) {
    return sample([=](double px, double py) {
        double dx = (px - cx) / rx;
        double dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

using Indexed = std::array<int, kIconSize * kIconSize>; // palette index, -1 transparent

void paint(Indexed& image, const Mask& mask, int fill, int outline, const Mask* clip = nullptr) {
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (!mask.at(x, y) || (clip && !clip->at(x, y)))
                continue;
            image[static_cast<std::size_t>(y * kIconSize + x)] =
                mask.on_edge(x, y) ? outline : fill;
        }
    }
}

Mask shifted(const Mask& mask, int dx, int dy) {
    Mask out;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (mask.at(x - dx, y - dy))
                out.set(x, y);
        }
    }
    return out;
}

} // namespace

Image main_icon() {
    Indexed image;
    image.fill(-1);

    // The globe on the right: blue sea with a navy rim, green land, a
    // highlight towards the light at the upper left.
    Mask globe = ellipse(22.0, 19.5, 9.5, 9.5);
    paint(image, globe, kBlue, kNavy);
    Mask sea = ellipse(22.0, 19.5, 8.5, 8.5);
    paint(image, ellipse(18.5, 21.5, 4.5, 3.5), kGreen, kGreen, &sea);
    paint(image, ellipse(25.5, 14.0, 3.5, 2.5), kGreen, kGreen, &sea);
    paint(image, ellipse(26.5, 24.5, 3.0, 2.0), kGreen, kGreen, &sea);
    paint(image, ellipse(17.5, 20.5, 1.5, 1.0), kLime, kLime, &sea);
    paint(image, ellipse(18.0, 14.5, 1.5, 1.2), kAqua, kAqua, &sea);

    // The numeral 7 on the left, tall and thick, with an olive drop shadow.
    Mask seven = polygon({{0.5, 2}, {13, 2}, {13, 8}, {8, 29}, {2, 29}, {7.5, 9}, {0.5, 9}});
    paint(image, shifted(seven, 1, 1), kOlive, kOlive);
    paint(image, seven, kYellow, kBlack);

    // The bolt comes down from the top right and strikes into the globe.
    Mask bolt =
        polygon({{24, 0}, {16.5, 13}, {21.5, 13}, {14.5, 27}, {29, 10}, {24, 10}, {31.5, 0}});
    paint(image, bolt, kYellow, kBlack);

    Image icon = Image::filled(Size{kIconSize, kIconSize}, kTransparent);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int index = image[static_cast<std::size_t>(y * kIconSize + x)];
            if (index >= 0)
                icon.set(x, y, kClassicPalette[static_cast<std::size_t>(index)]);
        }
    }
    return icon;
}

base::Status write_main_icon_rgba(const std::string& path) {
    return write_raw_rgba(main_icon(), path);
}

} // namespace ui
