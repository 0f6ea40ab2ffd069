// fuzz_movie: the movie reader on any bytes, then the player's loading of
// what it read. A movie it reads must write and read back to an equal movie,
// and that writing must be stable (write, read, write gives the same bytes).

#include "player/movie/LoadedMovie.h"
#include "swf/Read.h"
#include "swf/Write.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto movie = swf::read_movie(std::span<const uint8_t>(data, size));
    if (movie.is_error())
        return 0;
    std::vector<uint8_t> written = swf::write_movie(*movie);
    auto again = swf::read_movie(written);
    if (again.is_error()) {
        std::fprintf(stderr, "a movie read and written does not read back: %s\n",
                     again.error().describe().c_str());
        std::abort();
    }
    if (!(*again == *movie) || swf::write_movie(*again) != written) {
        std::fprintf(stderr, "a movie read and written reads back different\n");
        std::abort();
    }
    (void)movie::load_movie(movie.release_value());
    return 0;
}
