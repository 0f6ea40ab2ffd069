#pragma once

// A loaded movie: the header values in player units, the dictionary of
// characters by id, every timeline (main and sprites) as frames, and the
// export names. Loading checks what the player relies on: ids are unique,
// every placement, button record and export names a defined character,
// and each timeline has the frames it declares.

#include "base/Result.h"
#include "player/movie/Character.h"
#include "player/movie/Timeline.h"
#include "swf/Movie.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace movie {

class Movie {
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    // Only load_movie makes one (the key is private); public for make_shared.
    Movie(Passkey, swf::Movie source) : m_source(std::move(source)) {}
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    double width() const { return m_width; } // px
    double height() const { return m_height; }
    double frame_rate() const { return m_frame_rate; } // frames per second
    swf::Rgba background() const { return m_background; }
    uint8_t version() const { return m_source.version; }

    const Character* find(uint16_t id) const;
    const std::map<uint16_t, Character>& characters() const { return m_characters; }
    const Timeline& main_timeline() const { return m_timelines.front(); }
    const Timeline& timeline(int index) const {
        return m_timelines.at(static_cast<std::size_t>(index));
    }
    std::optional<uint16_t> find_export(std::string_view name) const;
    const swf::Movie& source() const { return m_source; }

  private:
    friend base::Result<std::shared_ptr<const Movie>> load_movie(swf::Movie source);

    swf::Movie m_source; // the records every pointer below points into
    double m_width = 0;
    double m_height = 0;
    double m_frame_rate = 0;
    swf::Rgba m_background{255, 255, 255, 255};
    std::map<uint16_t, Character> m_characters;
    std::vector<Timeline> m_timelines; // [0] is the main timeline
    std::map<std::string, uint16_t> m_exports;
};

base::Result<std::shared_ptr<const Movie>> load_movie(swf::Movie source);
// Reads the bytes of a movie file first.
base::Result<std::shared_ptr<const Movie>> load_movie_bytes(std::span<const uint8_t> bytes);

} // namespace movie
