#pragma once

// The stored player state: the record "dOdU" that the player saves of itself
// and loads through IPersistStreamInit::Load. It carries a whole SWF movie and
// the player's settings:
//
//   0        "dOdU"               magic, the four bytes 64 4F 64 55
//   4        UI32 n               movie length
//   8        n bytes              the movie ("FWS", version 6, file length n)
//   8 + n    278 bytes            property block: UI32 768, UI32 width and
//                                 UI32 height in HIMETRIC, then sixteen typed
//                                 values with nothing after the last one
//
// All integers are little-endian. A typed value is a 16-bit variant type code:
// 8 (string) = UI32 byte length counting the terminating zero character, then
// UTF-16LE text and the zero character; 11 (boolean) = UI16 0xFFFF or 0.

#include "base/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace state {

constexpr std::array<uint8_t, 4> kMagic = {'d', 'O', 'd', 'U'};
constexpr std::size_t kRecordHeaderSize = 8; // magic + movie length
constexpr std::size_t kPropertyBlockSize = 278;
constexpr std::size_t kPropertyValueCount = 16;
constexpr std::size_t kMovieHeaderSize = 8; // signature, version, file length
constexpr uint8_t kMovieVersion = 6;

constexpr uint32_t kLeadingValue = 768;
constexpr int32_t kStoredExtentHimetric = 10583; // 400 px at 96 ppi

// The OLE Automation variant types the property block uses.
enum class VariantType : uint16_t {
    String = 8,
    Boolean = 11,
};

// The player's settings as the record keeps them, defaulting to the values the
// game's record carries. The record does not say which setting each of the
// unnamed booleans and empty strings is; this is the assignment the player
// uses, chosen so that the defaults give a playing, looping movie with its own
// window under "ShowAll".
struct PlayerSettings {
    uint32_t leading_value = kLeadingValue;
    int32_t width_himetric = kStoredExtentHimetric;
    int32_t height_himetric = kStoredExtentHimetric;

    std::u16string salign;                                     // value 0
    std::u16string movie = u"E:\\Vuzu\\games&programs\\1.swf"; // value 1
    std::u16string src = u"E:\\Vuzu\\games&programs\\1.swf";   // value 2, the path again
    std::u16string wmode = u"Window";                          // value 3
    bool playing = true;                                       // value 4
    bool loop = true;                                          // value 5
    std::u16string quality2 = u"High";                         // value 6
    std::u16string bgcolor;                                    // value 7
    bool device_font = false;                                  // value 8
    std::u16string base;                                       // value 9
    std::u16string allow_script_access = u"always";            // value 10
    std::u16string scale = u"ShowAll";                         // value 11
    bool menu = false;                                         // value 12
    bool embed_movie = true;                                   // value 13
    std::u16string swremote;                                   // value 14
    std::u16string flash_vars;                                 // value 15

    bool operator==(const PlayerSettings&) const = default;
};

struct PlayerState {
    std::vector<uint8_t> movie; // the complete SWF file
    PlayerSettings settings;
};

// The record for `movie` with `settings`. The movie is stored as given; one
// whose header does not pass check_movie_header() gives a record that
// read_record() refuses.
std::vector<uint8_t> write_record(std::span<const uint8_t> movie,
                                  const PlayerSettings& settings = {});

// Reads a whole record; every length, type code and terminator is checked and
// the property block must end exactly at the end of `bytes`. Offsets in errors
// count from the record's first byte.
base::Result<PlayerState> read_record(std::span<const uint8_t> bytes);

// The movie header: "FWS", version 6, and a file length equal to the number of
// movie bytes. `base_offset` is where the movie starts, for error offsets.
base::Status check_movie_header(std::span<const uint8_t> movie, std::size_t base_offset = 0);

} // namespace state
