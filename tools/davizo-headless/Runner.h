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

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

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

class Runner {
  public:
    Runner(std::shared_ptr<const movie::Movie> movie, RunnerOptions options);

    // One command line (comments and blank lines do nothing). What it
    // prints goes to `out`; a failing command is an Error with the reason.
    base::Status execute(std::string_view line, std::ostream& out);

    // A whole script: every line in turn, script errors of the movie
    // reported on `err` as they happen. The first failing command prints
    // "error: LINE: reason" on `err` and ends the run with status 1;
    // otherwise the status is 0.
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
