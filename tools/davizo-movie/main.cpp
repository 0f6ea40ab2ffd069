// davizo-movie OUTDIR: assembles the game's movie from game/ and content/
// and writes the build's artefacts into OUTDIR: davizo.swf, the stored
// player state controldata.bin that embeds it, and the window description
// TFORM1.bin that carries that state. The output depends only on
// the sources and the font packages: no time stamps, no paths, no random
// values.

#include "content/Movie.h"
#include "host/Form1Description.h"
#include "player/state/PlayerState.h"
#include "swf/Write.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "davizo-movie: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string digest;
    std::filesystem::path out_dir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--debugger-digest" && i + 1 < argc)
            digest = argv[++i];
        else if (out_dir.empty() && !arg.starts_with("--"))
            out_dir = arg;
        else {
            std::fprintf(stderr, "usage: davizo-movie [--debugger-digest DIGEST] OUTDIR\n");
            return 2;
        }
    }
    if (out_dir.empty()) {
        std::fprintf(stderr, "usage: davizo-movie [--debugger-digest DIGEST] OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);

    auto movie = content::build_movie(content::MovieSettings{digest});
    if (movie.is_error()) {
        std::fprintf(stderr, "davizo-movie: %s\n", movie.error().reason.c_str());
        return 1;
    }
    const std::vector<uint8_t> swf_bytes = swf::write_movie(movie.value());
    // The stored player state carries the movie; the window description
    // carries the stored state as the player control's ControlData.
    const std::vector<uint8_t> control_data = state::write_record(swf_bytes);
    const std::vector<uint8_t> form = host::write_form1_description(control_data);
    if (!write_file(out_dir / "davizo.swf", swf_bytes) ||
        !write_file(out_dir / "controldata.bin", control_data) ||
        !write_file(out_dir / "TFORM1.bin", form))
        return 1;
    return 0;
}
