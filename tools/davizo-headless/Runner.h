#pragma once

// The headless runner: plays a movie on a Stage, driven by a script of
// one command a line (tick, pointer, press, release, click, click-on,
// drag, double-click, text, key, clipboard, get, until, bounds, shot,
// state). The tool davizo-headless
// and the gameplay tests both run scripts through this.

#include "base/Result.h"
#include "platform/ui/Clipboard.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Stage.h"
#include "player/stage/TextMeasure.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

// Draws what the window would show into a PNG of `width` x `height`
// pixels. The runner has none until the drawing side provides one.
using RenderHook = std::function<base::Status(stage::Stage& stage, const std::string& png_path,
                                              int width, int height)>;

struct RunnerOptions {
    uint64_t seed = 0;
    RenderHook render;
    // Measures text fields for clicks and scrolling, as the window's
    // drawing side does; without one a click puts the caret at the end of
    // the text and nothing scrolls.
    std::shared_ptr<stage::TextMeasure> measure = nullptr;
};

// The steps a `drag` moves the pointer in between its press and release.
constexpr int kDragSteps = 10;

constexpr uint64_t kDefaultUntilTicks = 100000;
// A day of play at 20 ticks a second: more ticks than any run needs, so a
// larger `tick` or `until ... max` count is a mistake, refused before it
// runs for days.
constexpr uint64_t kMaxTickCount = 24 * 60 * 60 * 20;

// A movie larger than this is refused unread: the format's own sizes are
// 32-bit, but no movie of its kind comes near (the game's is 24 KB), and
// a device or a pipe named as the movie must not be read without end.
constexpr std::size_t kMaxMovieBytes = std::size_t{64} << 20;
// A script line longer than this is an error: no command needs more.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// The bytes of the movie file at `path`, at most kMaxMovieBytes.
base::Result<std::vector<uint8_t>> read_movie_file(const std::string& path);

class Runner {
  public:
    Runner(std::shared_ptr<const movie::Movie> movie, RunnerOptions options);

    // One command line (comments and blank lines do nothing). What it
    // prints goes to `out`; a failing command is an Error with the reason.
    base::Status execute(std::string_view line, std::ostream& out);

    // A whole script: every line in turn, script errors of the movie
    // reported on `err` as they happen. The first failing command prints
    // "error: LINE: reason" on `err` and ends the run with status 1;
    // otherwise the status is 0. A script that cannot be read to its end
    // (a line past kMaxLineBytes, a failing read) is an error too.
    int run(std::istream& script, std::ostream& out, std::ostream& err);

    stage::Stage& stage() { return m_stage; }

  private:
    base::Status click(movie::Point at);
    std::string_view rest_of_line(std::string_view line, std::string_view command) const;
    void report_script_errors(std::ostream& err);

    RunnerOptions m_options;
    stage::Stage m_stage;
    // The runner's clipboard, as another program's copy fills it.
    ui::MemoryClipboard m_clipboard;
};

} // namespace headless
