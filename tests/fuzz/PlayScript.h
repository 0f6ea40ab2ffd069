#pragma once

// The input of fuzz_play: which movie to load, then what the user does.
//
//   byte 0        movie choice, taken modulo 4:
//                   0  the game's own movie, as built
//                   1  a movie of its own: UI16 n, then n bytes of movie
//                      (fewer if the input ends first)
//                   2  the game's movie with patches: UI8 k (taken modulo
//                      kMaxPatches + 1), then k times UI16 offset (modulo
//                      the movie's length) and UI8 mask XORed into that byte
//                   3  the game's movie and a script of the input's own:
//                      UI16 n, then n bytes of action list (as in DoAction,
//                      ending in ActionEndFlag), run on the main timeline by
//                      the Script event; a list that does not read runs
//                      nothing
//   then events   up to the end of the input, each an opcode byte (modulo
//                 the number of opcodes) and its operands:
//                   Tick    UI8 c: c % 8 + 1 frame ticks
//                   Move    UI16 x, UI16 y: the pointer to stage pixels,
//                           65535 spread over -75 .. 625 and -75 .. 475
//                           (the 550 x 400 stage and a margin round it)
//                   Press / Release
//                   Click   UI16 x, UI16 y: move, press, release
//                   Text    UI8 n: n % 32 bytes typed (any bytes, not only UTF-8)
//                   Key     UI8 k: one of the editing keys, k % 13
//                   Look    the display walked as the drawing side walks it,
//                           the whole picture drawn, and the script
//                           reports taken
//                   Script  the input's action list run on the main timeline,
//                           as a button handler runs (choice 3 only)
//
// Operands missing at the end of the input read as zero. Integers are
// little-endian. Each tick's frame is drawn (a view of 110 x 80 pixels,
// what changed). A run stops after kMaxTicks ticks, or once the movie has spent
// kMaxWork of the action budget (three ticks' worth: a script that runs to
// the budget on every tick would otherwise make one input take many
// seconds), or three frames' worth of the drawing budget, whatever follows.

#include "player/stage/Stage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

constexpr int kMaxTicks = 200;
constexpr uint64_t kMaxWork = 3 * avm::kActionsPerTick;
constexpr std::size_t kMaxPatches = 16;
constexpr std::size_t kMaxPlayInput = 1 << 17;

enum class MovieChoice : uint8_t { Game = 0, Own = 1, Patched = 2, Script = 3 };
constexpr uint8_t kMovieChoiceCount = 4;
enum class PlayOp : uint8_t { Tick, Move, Press, Release, Click, Text, Key, Look, Script };
constexpr uint8_t kPlayOpCount = 9;
constexpr uint8_t kEditKeyCount = 13;
static_assert(static_cast<uint8_t>(stage::EditKey::Paste) + 1 == kEditKeyCount);

constexpr double kMinX = -75, kMaxX = 625, kMinY = -75, kMaxY = 475;

// Reads the input front to back; every read past the end gives zeros.
class InputCursor {
  public:
    explicit InputCursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool at_end() const { return m_at >= m_bytes.size(); }
    uint8_t u8();
    uint16_t u16();
    // Up to `n` bytes, fewer if the input ends first.
    std::span<const uint8_t> take(std::size_t n);

  private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// The stage coordinate an encoded UI16 stands for, and back (the nearest).
double decode_coordinate(uint16_t v, double min, double max);
uint16_t encode_coordinate(double c, double min, double max);

// Builds inputs in the format above, for the seed corpus.
class PlayScriptWriter {
  public:
    explicit PlayScriptWriter(MovieChoice choice) {
        m_bytes.push_back(static_cast<uint8_t>(choice));
    }
    void own_movie(std::span<const uint8_t> movie);
    void script(std::span<const uint8_t> actions) { own_movie(actions); }
    void patch(uint16_t offset, uint8_t mask);
    void patches(uint8_t count) { m_bytes.push_back(count); }
    void ticks(int count); // as many Tick events as it takes
    void move(movie::Point at);
    void press() { op(PlayOp::Press); }
    void release() { op(PlayOp::Release); }
    void click(movie::Point at);
    void text(const std::string& utf8);
    void key(stage::EditKey key);
    void look() { op(PlayOp::Look); }
    void run_script() { op(PlayOp::Script); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

  private:
    void op(PlayOp o) { m_bytes.push_back(static_cast<uint8_t>(o)); }
    void u16(uint16_t v);
    void point(movie::Point at);
    std::vector<uint8_t> m_bytes;
};

} // namespace fuzzing
