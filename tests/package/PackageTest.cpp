// The Debian package of this build (made by cpack before these tests run):
// what it holds and depends on, the game unpacked from it playing on a
// private X server without the build tree, and, where the machine is thrown
// away afterwards (CI=true), installed with apt, played and removed again.

#include "../e2e/InstalledGame.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using support::Process;
using support::run;
using support::RunResult;

// The package cpack wrote: the one .deb in its directory.
fs::path package_file() {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& file : fs::directory_iterator(DAVIZO_PACKAGE_DIR, ignored))
        if (file.path().extension() == ".deb")
            found.push_back(file.path());
    return found.size() == 1 ? found.front() : fs::path();
}

// The package unpacked with dpkg-deb -x into a directory of its own outside
// the build tree, once per test process.
struct Unpacked {
    fs::path root;
    std::string log;
    bool ok = false;

    Unpacked() {
        std::string pattern = (fs::temp_directory_path() / "davizo-deb-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            log = "no temporary directory";
            return;
        }
        root = pattern;
        RunResult const unpacked = run(
            {"sh", "-c", "dpkg-deb -x \"$0\" \"$1\" 2>&1", package_file().string(), root.string()});
        log = unpacked.output;
        ok = unpacked.status == 0;
    }
    ~Unpacked() {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;
};

const Unpacked& unpacked() {
    static const Unpacked once;
    return once;
}

std::string control_field(const std::string& field) {
    RunResult const shown = run({"dpkg-deb", "-f", package_file().string(), field});
    std::string value = shown.output;
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

std::string gunzipped(const fs::path& path) {
    return run({"gzip", "-dc", path.string()}).output;
}

// The program `command` on the fixture's X server shows the start screen,
// goes on to the prompt, takes a typed count (drawn with the system's fonts)
// and ends with 0 when its window is closed.
class PackagedGame : public InstalledGame {
  protected:
    void SetUp() override {
        ASSERT_FALSE(package_file().empty())
            << "one davizo_*.deb in " << DAVIZO_PACKAGE_DIR << ", made by the test package.build";
    }

    void plays_to_the_prompt_and_closes(const std::vector<std::string>& command,
                                        const fs::path& log) {
        start_server();
        if (IsSkipped())
            return;
        // From the root directory: a path relative to the build would not be found.
        std::vector<std::string> from_root{"sh", "-c", "cd / && exec \"$@\"", "sh"};
        from_root.insert(from_root.end(), command.begin(), command.end());
        auto game = Process::start(
            from_root, {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}}, log.string());
        ASSERT_TRUE(game);
        auto window = m_server->wait_for_window(kCaption, 15s);
        ASSERT_TRUE(window) << game->standard_error();
        Replay replay;
        replay.until_frame(76);
        ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 10s), kMatchTolerance)
            << "the start screen";
        for (WindowPoint const at : {window_point(385, 320), window_point(250, 140)}) {
            click(*window, at);
            replay.click(at.x, at.y);
        }
        ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "3"}));
        replay.type("3");
        EXPECT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
            << "the prompt with the count typed in";
        EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
    }
};

using package = PackagedGame;

TEST_F(package, HoldsTheGameWhereDebianPutsGamesAndWhatTheDesktopFindsBesideIt) {
    ASSERT_TRUE(unpacked().ok) << unpacked().log;
    fs::path const usr = unpacked().root / "usr";
    EXPECT_NE(fs::status(usr / "games" / "davizo").permissions() & fs::perms::others_exec,
              fs::perms::none);
    for (int side : {32, 64, 128, 256}) {
        std::string const size = std::to_string(side) + "x" + std::to_string(side);
        EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor" / size / "apps/davizo.png"))
            << size;
    }
    std::string const entry = read_text(usr / "share/applications/davizo.desktop");
    EXPECT_NE(entry.find("\nExec=davizo\n"), std::string::npos) << "found on the PATH";
    EXPECT_NE(entry.find("\nIcon=davizo\n"), std::string::npos);
    EXPECT_NE(entry.find("\nCategories=Game;"), std::string::npos);

    // The metainfo names the entry and the program the package holds.
    std::vector<fs::path> metainfo;
    for (const auto& file : fs::directory_iterator(usr / "share/metainfo"))
        metainfo.push_back(file.path());
    ASSERT_EQ(metainfo.size(), 1u);
    std::string const component = read_text(metainfo.front());
    EXPECT_NE(component.find("<launchable type=\"desktop-id\">davizo.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(component.find("<binary>davizo</binary>"), std::string::npos);
    EXPECT_NE(component.find("<content_rating type=\"oars-1.1\">"), std::string::npos);

    EXPECT_NE(gunzipped(usr / "share/man/man6/davizo.6.gz").find(".TH DAVIZO 6 "),
              std::string::npos);
    // The game's licence and the licences of the fonts whose outlines it embeds.
    std::string const copyright = read_text(usr / "share/doc/davizo/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    for (const char* licence : {"\nLicense: Expat\n", "\nLicense: OFL-1.1\n",
                                "\nLicense: Apache-2.0\n", "SIL OPEN FONT LICENSE Version 1.1"})
        EXPECT_NE(copyright.find(licence), std::string::npos) << licence;
}

TEST_F(package, DependsOnTheLibrariesItLinksAndTheFontsItsTextFieldsLoad) {
    EXPECT_EQ(control_field("Package"), "davizo");
    EXPECT_EQ(control_field("Section"), "games");
    std::string const depends = ", " + control_field("Depends") + ",";
    for (const char* package : {"libsdl2-2.0-0", "libfreetype6", "libfontconfig1", "libstdc++6",
                                "libc6", "fonts-liberation2", "fonts-roboto-unhinted"})
        EXPECT_TRUE(depends.find(std::string(", ") + package + " ") != std::string::npos ||
                    depends.find(std::string(", ") + package + ",") != std::string::npos)
            << package << " in " << depends;
}

// A new version is named the same in every place a user or a tool reads it.
TEST_F(package, EveryPartNamesTheBuildsVersion) {
    ASSERT_TRUE(unpacked().ok) << unpacked().log;
    fs::path const usr = unpacked().root / "usr";
    EXPECT_EQ(control_field("Version"), DAVIZO_VERSION);
    std::string architecture = run({"dpkg", "--print-architecture"}).output;
    architecture = architecture.substr(0, architecture.find('\n'));
    EXPECT_EQ(package_file().filename(), "davizo_" DAVIZO_VERSION "_" + architecture + ".deb");
    EXPECT_EQ(
        gunzipped(usr / "share/doc/davizo/changelog.gz").rfind("davizo (" DAVIZO_VERSION ")", 0),
        0u);
    EXPECT_NE(gunzipped(usr / "share/man/man6/davizo.6.gz").find("\"davizo " DAVIZO_VERSION "\""),
              std::string::npos);
    for (const auto& file : fs::directory_iterator(usr / "share/metainfo")) {
        std::smatch newest;
        std::string const component = read_text(file.path());
        ASSERT_TRUE(
            std::regex_search(component, newest, std::regex("<release version=\"([^\"]+)\"")));
        EXPECT_EQ(newest[1], DAVIZO_VERSION) << "the newest release comes first";
    }
    RunResult const version = run({(usr / "games/davizo").string(), "--version"});
    EXPECT_EQ(version.output.substr(0, version.output.find('\n')), "davizo " DAVIZO_VERSION);
}

TEST_F(package, UnpackedGamePlaysWithTheSystemsFontsAndWithoutTheBuildTree) {
    ASSERT_TRUE(unpacked().ok) << unpacked().log;
    fs::path const game = unpacked().root / "usr/games/davizo";
    fs::path const trace = unpacked().root / "files.trace";
    std::vector<std::string> command{game.string()};
    // Where strace can follow the game, every file it opens is recorded.
    bool const traced = run({"sh", "-c", "strace -o /dev/null true 2>/dev/null"}).status == 0;
    if (traced)
        command = {"strace", "-f", "-e", "trace=%file", "-o", trace.string(), game.string()};
    plays_to_the_prompt_and_closes(command, unpacked().root / "game");
    if (!traced)
        return;
    std::ifstream calls(trace);
    std::string line;
    bool liberation = false;
    while (std::getline(calls, line)) {
        for (const char* tree : {DAVIZO_SOURCE_DIR, DAVIZO_BUILD_DIR})
            EXPECT_EQ(line.find(std::string("\"") + tree), std::string::npos) << line;
        liberation = liberation ||
                     (line.find("\"/usr/share/fonts/truetype/liberation") != std::string::npos &&
                      line.find("ENOENT") == std::string::npos);
    }
    EXPECT_TRUE(liberation) << "the prompt's field drawn with Liberation Serif from the system";
}

// Only where the machine is thrown away afterwards: a person's own test run
// never installs anything.
TEST_F(package, InstalledWithAptPlaysFromUsrGamesAndIsRemovedCleanly) {
    const char* ci = std::getenv("CI");
    if (!ci || std::string(ci) != "true")
        GTEST_SKIP() << "installs the package only in CI (CI=true)";
    std::string const sudo = geteuid() == 0 ? "" : "sudo -n ";
    auto apt = [&](const std::string& arguments) {
        return run({"sh", "-c",
                    sudo + "env DEBIAN_FRONTEND=noninteractive apt-get " + arguments + " 2>&1"});
    };
    RunResult const installed = apt("install -y " + package_file().string());
    ASSERT_EQ(installed.status, 0) << installed.output;
    EXPECT_TRUE(fs::is_regular_file("/usr/games/davizo"));
    plays_to_the_prompt_and_closes({"/usr/games/davizo"},
                                   fs::path(DAVIZO_PACKAGE_DIR) / "installed");

    RunResult const removed = apt("remove -y davizo");
    EXPECT_EQ(removed.status, 0) << removed.output;
    for (const char* file :
         {"/usr/games/davizo", "/usr/share/applications/davizo.desktop",
          "/usr/share/icons/hicolor/32x32/apps/davizo.png", "/usr/share/man/man6/davizo.6.gz"})
        EXPECT_FALSE(fs::exists(file)) << file;
    RunResult const status = run({"dpkg-query", "-W", "-f=${Status}", "davizo"});
    EXPECT_EQ(status.output.find("install ok installed"), std::string::npos) << status.output;
}

} // namespace
} // namespace e2e
