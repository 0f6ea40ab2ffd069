/*
 * Parses the bytes into records, then hands those to load_movie for checking.
 */
#include "player/movie/LoadedMovie.h"

#include "swf/Read.h"

namespace movie {

base::Result<std::shared_ptr<const Movie>> load_movie_bytes(std::span<const uint8_t> bytes) {
    swf::Movie source = TRY(swf::read_movie(bytes));
    return load_movie(std::move(source));
}

} // namespace movie
