#pragma once

// How the movie's font names are read, the same for every font source:
// names compare without regard to case, and a " Cyr" suffix (the Cyrillic
// variant of a Windows font) names the same family.

#include <string>
#include <string_view>

namespace fonts {

// `text` in lower case (ASCII letters only: font family names).
std::string lower(std::string_view text);

// `name` without a trailing " Cyr", in any case; the rest as it stands.
std::string without_cyr_suffix(std::string_view name);

} // namespace fonts
