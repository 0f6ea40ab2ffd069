// fuzz_player_state: the stored player state reader on any bytes, then the
// movie inside it, as the player loads a stored state. A record it accepts
// must write back to the very same bytes: every length and terminator is
// checked, so no two records read to the same state.

#include "player/state/PlayerState.h"
#include "swf/Read.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto state = state::read_record(bytes);
    if (state.is_error())
        return 0;
    std::vector<uint8_t> written = state::write_record(state->movie, state->settings);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) {
        std::fprintf(stderr, "an accepted record writes back to other bytes\n");
        std::abort();
    }
    (void)swf::read_movie(state->movie);
    return 0;
}
