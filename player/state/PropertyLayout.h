#pragma once

// The order and types of the sixteen typed values of the property block, and
// which PlayerSettings member each one fills. Shared by the reader and the
// writer so the two cannot drift apart.

#include "player/state/PlayerState.h"

#include <array>
#include <cstddef>

namespace state {

struct ValueSlot {
    VariantType type;
    std::u16string PlayerSettings::*text = nullptr; // set for strings
    bool PlayerSettings::*flag = nullptr;           // set for booleans
};

extern const std::array<ValueSlot, kPropertyValueCount> kValueSlots;

constexpr std::size_t kExtentFieldsSize = 12; // leading value, width, height

// Stored size of one typed value, type code included.
constexpr std::size_t stored_string_size(std::size_t characters) {
    return 2 + 4 + 2 * (characters + 1);
}
constexpr std::size_t kStoredBooleanSize = 4;

// The game's record: five empty strings, the 28-character path twice,
// "Window", "High", "always", "ShowAll" and five booleans.
static_assert(kExtentFieldsSize + 5 * stored_string_size(0) + 2 * stored_string_size(28) +
                      stored_string_size(6) + stored_string_size(4) + stored_string_size(6) +
                      stored_string_size(7) + 5 * kStoredBooleanSize ==
                  kPropertyBlockSize,
              "the property block of the stored record is 278 bytes");

} // namespace state
