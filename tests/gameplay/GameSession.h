#pragma once

// The real movie played by the headless runner, for gameplay tests: the
// runner's commands, and the steps of a game by what the user does.

#include "player/raster/Bitmap.h"
#include "tools/davizo-headless/Runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gameplay {

// How many pixels of two pictures differ; -1 when their sizes do.
int pixels_differing(const raster::Bitmap& a, const raster::Bitmap& b);

// The embedded movie, loaded once; nullptr when the build has none.
std::shared_ptr<const movie::Movie> embedded_movie();

class GameSession {
  public:
    explicit GameSession(uint64_t seed = 1);

    // Runs runner commands (one per line); returns what they printed. A
    // failing command fails the test.
    std::string run(const std::string& commands);
    double number(const std::string& path);
    std::string text(const std::string& path);
    int frame() { return static_cast<int>(number("_root._currentframe")); }
    stage::Stage& stage() { return m_runner->stage(); }

    // A click at a point given relative to the origin of the first object
    // on the main timeline that shows `character`.
    void click_character(uint16_t character, double dx = 0, double dy = 0);
    void to_start_screen();                 // 75 ticks of title
    void to_prompt();                       // and the start button
    void confirm(const std::string& count); // types the count into the field, then confirms
    void start_game(const std::string& count) { to_prompt(), confirm(count); }
    // Plays the running game of `count` plates to the results screen,
    // hitting the first `hits` plates on their fifth flight step and leaving
    // the rest alone.
    void finish_game(int count, int hits);

  private:
    std::unique_ptr<headless::Runner> m_runner;
};

} // namespace gameplay

#define REQUIRE_MOVIE()                                                                            \
    do {                                                                                           \
        if (!gameplay::embedded_movie())                                                           \
            GTEST_SKIP() << "this build embeds no movie";                                          \
    } while (0)
