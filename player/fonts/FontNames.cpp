/*
 * Lowercases font names and drops a trailing " cyr" by comparing the lowered tail.
 */
#include "player/fonts/FontNames.h"

#include <algorithm>
#include <cctype>

namespace fonts {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string without_cyr_suffix(std::string_view name) {
    constexpr std::string_view kSuffix = " cyr";
    // The strict size test keeps a name that is only the suffix, so just an empty name gives an
    // empty result.
    if (name.size() > kSuffix.size() && lower(name.substr(name.size() - kSuffix.size())) == kSuffix)
        name.remove_suffix(kSuffix.size());
    return std::string(name);
}

} // namespace fonts
