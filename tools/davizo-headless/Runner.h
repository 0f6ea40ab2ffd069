#pragma once

// The headless runner: plays a movie on a Stage, driven by a script of
// one command a line (tick, pointer, press, release, click, click-on,
// text, key, get, until, bounds, shot, state). The tool davizo-headless
// and the gameplay tests both run scripts through this.

#include "base/Result.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Stage.h"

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
};

constexpr uint64_t kDefaultUntilTicks = 100000;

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
    base::Status click(stage::Point at);
    void report_script_errors(std::ostream& err);

    RunnerOptions m_options;
    stage::Stage m_stage;
};

} // namespace headless
