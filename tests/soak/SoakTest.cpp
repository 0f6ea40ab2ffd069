// The soak test: 100 games of 100 plates on the real movie, played through
// the headless runner with random clicks (a fixed seed), some anywhere on
// the stage and some near the flying plate, so plates are both hit and
// missed. Every game must end on the results screen with its 100 plates
// counted, no script may fail, and the heap in use after the last game
// must equal the heap after the first within kSlack: a game leaves nothing
// behind. Both figures are printed.
//
// Under LeakSanitizer (scripts/sanitize.sh builds the whole suite with
// -fsanitize=address), the same run also checks that nothing leaks at exit:
//   scripts/sanitize.sh -R '^soak_tests\.'
// or by hand, from the repository:
//   cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_FLAGS=-fsanitize=address
//         -DCMAKE_C_FLAGS=-fsanitize=address -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address
//   ninja -C build-asan soak_tests
//   ASAN_OPTIONS=detect_leaks=1 build-asan/tests/soak_tests

#include "GameSession.h"
#include "HeapInUse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int kGames = 100;
constexpr int kPlates = 100;
// A game of 100 plates takes some 2,300 ticks here; 40,000 means it is stuck.
constexpr int kMaxTicksPerGame = 40000;
// The second game still fills a few caches the first did not need (some
// hundred bytes), and the allocator rounds a block differently now and
// then; a leak of one 64-byte object a game (99 x 64 bytes) fails this.
constexpr std::size_t kSlack = 4096;
constexpr int kResultsFrame = 80;

class RandomPlayer {
  public:
    explicit RandomPlayer(uint32_t seed) : m_random(seed) {}

    // Plays from the prompt (the count already typed and confirmed) to the
    // results screen: short runs of ticks, each followed by a click half
    // the time, half of those near the plate.
    void play_to_results(gameplay::GameSession& game) {
        int ticks = 0;
        while (game.frame() != kResultsFrame && ticks < kMaxTicksPerGame) {
            const int n = static_cast<int>(between(1, 6));
            game.run("tick " + std::to_string(n));
            ticks += n;
            if (between(0, 1) == 0)
                continue;
            const stage::Instance* plate = game.stage().find("_root.cell2.cell");
            movie::Point at{between(0, 550), between(0, 400)};
            if (plate && between(0, 1) == 0) {
                const movie::Point origin =
                    game.stage().full_matrix(*plate).apply(movie::Point{0, 0});
                at = {origin.x + between(-30, 30), origin.y + between(-30, 30)};
            }
            game.run("click " + std::to_string(at.x) + " " + std::to_string(at.y));
        }
        ASSERT_EQ(game.frame(), kResultsFrame) << "the game did not end in " << ticks << " ticks";
    }

  private:
    double between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    std::mt19937 m_random;
};

TEST(Soak, AHundredGamesOfAHundredPlatesLeaveTheHeapAsTheFirstLeftIt) {
    REQUIRE_MOVIE();
    gameplay::GameSession game(2026);
    RandomPlayer player(2026);
    std::size_t after_first = 0, after_last = 0;
    int hits = 0;
    for (int g = 1; g <= kGames; ++g) {
        if (g == 1) {
            game.start_game(std::to_string(kPlates));
        } else {
            game.run("click 276.65 286.75"); // play again
            game.confirm(std::to_string(kPlates));
        }
        ASSERT_NO_FATAL_FAILURE(player.play_to_results(game)) << "game " << g;
        EXPECT_EQ(game.number("_root.p") + game.number("_root.p1"), kPlates) << "game " << g;
        hits += static_cast<int>(game.number("_root.p"));
        if (g == 1)
            after_first = soak::heap_in_use();
        if (g == kGames)
            after_last = soak::heap_in_use();
    }
    std::printf("soak: %d games of %d plates, %d hits, %llu ticks; heap in use after game 1: "
                "%zu bytes, after game %d: %zu bytes\n",
                kGames, kPlates, hits, static_cast<unsigned long long>(game.stage().ticks()),
                after_first, kGames, after_last);
    // Both kinds of plate ending were played.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, kGames * kPlates);
    EXPECT_LE(after_last, after_first + kSlack);
    EXPECT_GE(after_last + kSlack, after_first);
}

} // namespace
