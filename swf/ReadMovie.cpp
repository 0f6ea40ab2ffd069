// The file header (signature, version, length, frame size, rate, count) and
// the top-level tag list.

#include "swf/Read.h"
#include "swf/Records.h"
#include "swf/TagCodec.h"

#include <string>

namespace swf {

// "FWS", the version byte and the UI32 file length come before anything
// whose size depends on its content.
constexpr std::size_t kFixedHeaderBytes = 3 + 1 + 4;

base::Result<Movie> read_movie(std::span<const uint8_t> bytes) {
    BitReader r(bytes);
    if (bytes.size() < kFixedHeaderBytes)
        return base::Error::at(bytes.size(), "file is too short for a movie header (" +
                                                 std::to_string(bytes.size()) + " bytes)");
    auto signature = TRY(r.bytes(3));
    if (signature[0] == 'C' && signature[1] == 'W' && signature[2] == 'S')
        return base::Error::at(0, "compressed movies (signature \"CWS\") are not supported");
    if (signature[0] != 'F' || signature[1] != 'W' || signature[2] != 'S')
        return base::Error::at(0, "not a movie: the signature is not \"FWS\"");
    Movie movie;
    movie.version = TRY(r.u8());
    uint32_t length = TRY(r.u32());
    if (length != bytes.size())
        return base::Error::at(4, "header file length " + std::to_string(length) +
                                      " does not match the " + std::to_string(bytes.size()) +
                                      " bytes of the file");
    movie.frame_size = TRY(read_rect(r));
    movie.frame_rate = TRY(r.u16());
    movie.frame_count = TRY(r.u16());
    movie.tags = TRY(read_tag_list(r, TagScope::Movie));
    if (!r.at_end())
        return r.error(std::to_string(r.remaining()) + " trailing bytes after the End tag");
    return movie;
}

} // namespace swf
