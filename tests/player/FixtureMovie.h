#pragma once

// Small movies built in code for the player's tests: a 550 x 400 stage at
// 20 frames a second, rectangles as shapes, scripts compiled from source.

#include "swf/Movie.h"

#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// A rectangle filled black, in pixels of its own coordinates.
swf::DefineShape rectangle(uint16_t id, double xmin, double ymin, double xmax, double ymax);
// A button showing `shape` in every state, the hit state included, with
// one handler on release compiled from `release_script`.
swf::DefineButton2 button(uint16_t id, uint16_t shape, std::string_view release_script);
swf::DefineEditText field(uint16_t id, std::string variable, bool input, std::string initial = {});

swf::PlaceObject2 place(uint16_t depth, uint16_t character, double x = 0, double y = 0,
                        std::string name = {}, std::optional<uint16_t> ratio = {});
swf::PlaceObject2 move(uint16_t depth, double x, double y);
swf::RemoveObject2 remove(uint16_t depth);
// Compiles a frame script; a compile error fails the test that asked.
swf::DoAction script(std::string_view source);
swf::ActionList actions(std::string_view source);

// Frames as lists of control tags; each list becomes one frame.
using Frames = std::vector<std::vector<swf::Tag>>;

swf::DefineSprite sprite(uint16_t id, const Frames& frames);

struct MovieBuilder {
    std::vector<swf::Tag> definitions;
    Frames frames;
    std::vector<swf::ExportAssets::Asset> exports;
    swf::Movie build() const;
};

} // namespace fixture
