// davizo-headless [--seed N] [--movie FILE.swf] [--script FILE]
// Plays the embedded movie (or FILE.swf) without a window, driven by a
// script from FILE or standard input. See Runner.h for the commands.

#include "host/Resources.h"
#include "player/picture/FieldMeasure.h"
#include "tools/davizo-headless/Runner.h"
#include "tools/davizo-headless/Shot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Hands back the exit status as well as printing, so a failed check in main can report and leave
// in one statement.
int usage(const std::string& problem) {
    std::cerr << "error: " << problem << "\n"
              << "usage: davizo-headless [--seed N] [--movie FILE.swf] [--script FILE]\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Stays empty until --seed is read, which keeps an explicit seed of 0 apart from no seed at
    // all.
    std::optional<uint64_t> seed;
    std::string movie_path, script_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Must come before the branches, since each of them reads argv[++i] unchecked: with --seed
        // as the last argument, i + 1 equals argc and there is no value to take.
        if ((arg == "--seed" || arg == "--movie" || arg == "--script") && i + 1 >= argc)
            return usage(arg + " needs a value");
        if (arg == "--seed") {
            const std::string value = argv[++i];
            char* end = nullptr;
            unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            // strtoull stops at the first character it cannot use, so "12x" leaves end on the x
            // and is refused. It would also accept "-1" and wrap it to a huge number, hence the
            // test for the sign.
            if (value.empty() || *end != '\0' || value.front() == '-')
                return usage("bad seed \"" + value + "\"");
            seed = n;
        } else if (arg == "--movie") {
            movie_path = argv[++i];
        } else if (arg == "--script") {
            script_path = argv[++i];
        } else {
            return usage("unknown argument \"" + arg + "\"");
        }
    }

    // Owns the bytes of a movie read from disk. The span only views them, so this vector must
    // outlive the loading below.
    std::vector<uint8_t> file_bytes;
    std::span<const uint8_t> bytes;
    if (!movie_path.empty()) {
        auto read = headless::read_movie_file(movie_path);
        if (read.is_error())
            return usage(read.error().reason);
        file_bytes = read.release_value();
        bytes = file_bytes;
    } else if (auto embedded = host::find_resource("MOVIE")) {
        bytes = *embedded;
    } else {
        std::cerr << "error: no movie is embedded in this build; give one with --movie FILE.swf\n";
        return 1;
    }
    auto movie = movie::load_movie_bytes(bytes);
    if (movie.is_error()) {
        std::cerr << "error: the movie does not load: " << movie.error().describe() << "\n";
        return 1;
    }

    std::ifstream script_file;
    if (!script_path.empty()) {
        script_file.open(script_path);
        if (!script_file)
            return usage("cannot open the script " + script_path);
        // A directory opens, and every read of it fails: no script to run.
        std::error_code error;
        // With the error code this overload does not throw; a failed query counts as not a
        // directory.
        if (std::filesystem::is_directory(script_path, error))
            return usage("cannot read the script " + script_path + ": it is a directory");
    }
    headless::RunnerOptions options;
    options.seed = seed ? *seed : std::random_device{}();
    options.render = headless::png_renderer();
    // Empties the result, so from here on the movie is reached through this pointer, which the
    // measure and the runner both work from.
    std::shared_ptr<const movie::Movie> loaded = movie.release_value();
    options.measure = std::make_shared<picture::FieldMeasure>(*loaded);
    headless::Runner runner(loaded, options);
    std::istream& script = script_path.empty() ? std::cin : script_file;
    return runner.run(script, std::cout, std::cerr);
}
