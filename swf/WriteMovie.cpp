// The file header and the top-level tag list; the file length is known only
// once the tags are written.

#include "swf/Records.h"
#include "swf/TagCodec.h"
#include "swf/Write.h"

namespace swf {

std::vector<uint8_t> write_movie(const Movie& movie) {
    BitWriter w;
    w.u8('F');
    w.u8('W');
    w.u8('S');
    w.u8(movie.version);
    w.u32(0); // file length, patched below
    write_rect(w, movie.frame_size);
    w.u16(movie.frame_rate);
    w.u16(movie.frame_count);
    write_tag_list(w, movie.tags);
    w.patch_u32(4, static_cast<uint32_t>(w.size()));
    return w.take();
}

} // namespace swf
