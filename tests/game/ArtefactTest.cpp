// The build's artefacts: the movie reads back to what the builder made, the
// build is deterministic, and swf-dump lists what a person checks the movie
// against.

#include "MovieFixture.h"

#include "swf/Read.h"
#include "swf/Write.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

using namespace davizo_test;

namespace {

std::filesystem::path build_dir() {
    return DAVIZO_BUILD_DIR;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

} // namespace

TEST(Artefacts, TheBuiltMovieIsWhatTheBuilderMakesAndReadsBackWhole) {
    const auto bytes = read_file(build_dir() / "movie" / "davizo.swf");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, swf::write_movie(built_movie()));
    auto read = swf::read_movie(bytes);
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    EXPECT_EQ(read.value(), built_movie());
    EXPECT_EQ(swf::write_movie(read.value()), bytes);
}

TEST(Artefacts, TheMovieBuildIsDeterministic) {
    const auto first = swf::write_movie(built_movie());
    auto again = content::build_movie();
    ASSERT_FALSE(again.is_error());
    EXPECT_EQ(swf::write_movie(again.value()), first);
    // Nothing of the machine goes into the movie.
    const std::string text(first.begin(), first.end());
    EXPECT_EQ(text.find(DAVIZO_SOURCE_DIR), std::string::npos);
    EXPECT_EQ(text.find(DAVIZO_BUILD_DIR), std::string::npos);
}

TEST(Artefacts, SwfDumpListsTheMovie) {
    const std::string dump = run((build_dir() / "bin" / "swf-dump").string() + " " +
                                 (build_dir() / "movie" / "davizo.swf").string());
    for (const char* line :
         {"FWS version 6", "frame size 550 x 400 px", "frame rate 20 fps", "frame count 80",
          "SetBackgroundColor #F2FFFF", "character 9 as \"cell1\"", "character 17 as \"cursor1\""})
        EXPECT_NE(dump.find(line), std::string::npos) << line;

    // 80 frames on the main timeline (frame lines without indentation).
    std::istringstream lines(dump);
    std::string line;
    int main_frames = 0;
    while (std::getline(lines, line))
        if (std::regex_match(line, std::regex("frame [0-9]+")))
            ++main_frames;
    EXPECT_EQ(main_frames, 80);

    // The scripts read as actions in their order: the tally, the rating,
    // the flight clip's miss test and the plate's end.
    for (const char* sequence :
         {"Push \"num\"\n    Push \"p\"\n    GetVariable\n    Push \"p1\"\n    GetVariable\n    "
          "Add2",
          "Push \"k\"\n    Push \"col\"\n    GetVariable\n    Push 3\n    Divide",
          "Push \"_root.cell2\"\n        RemoveSprite", "Push \"cursor1\""})
        EXPECT_NE(dump.find(sequence), std::string::npos) << sequence;
}

TEST(Artefacts, StoredStateAndWindowDescriptionCarryTheMovie) {
    const auto movie = read_file(build_dir() / "movie" / "davizo.swf");
    const auto state = read_file(build_dir() / "movie" / "controldata.bin");
    const auto form = read_file(build_dir() / "movie" / "TFORM1.bin");
    ASSERT_EQ(state.size(), 8 + movie.size() + 278);
    EXPECT_TRUE(std::equal(movie.begin(), movie.end(), state.begin() + 8));
    // The window description embeds the record byte for byte.
    auto at = std::search(form.begin(), form.end(), state.begin(), state.end());
    EXPECT_NE(at, form.end());
}
