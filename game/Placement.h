#pragma once

// Small builders for the records a timeline is made of, in pixels: the one
// place where the game's and the presentation's figures become twips and
// 16.16 factors.

#include "swf/Tags.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0; // px
};

swf::Matrix to_matrix(const Affine& m);
swf::Matrix translation(double x_px, double y_px);

// Alpha-only colour transform: the multiplier in 1/256 units.
swf::ColorTransform alpha_multiplier(int16_t mult_a);

struct Placement {
    uint16_t depth = 0;
    std::optional<uint16_t> character_id; // absent for a move
    std::optional<Affine> matrix;
    std::optional<swf::ColorTransform> color_transform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
};

swf::Tag place(const Placement& p);
swf::Tag move(uint16_t depth, const Affine& matrix);
swf::Tag remove(uint16_t depth);
swf::Tag show_frame();

} // namespace game
