// What every font back-end shares: each definition's face is looked up
// once, then kept.

#include "player/fonts/FontLibrary.h"

namespace fonts {

FontFace* FontLibrary::face(std::string_view name, FontWeight weight, FontSlant slant) {
    std::tuple key{std::string(name), weight, slant};
    if (auto found = m_chosen.find(key); found != m_chosen.end())
        return found->second;
    FontFace* chosen = choose(name, weight, slant);
    m_chosen.emplace(std::move(key), chosen);
    return chosen;
}

} // namespace fonts
