/*
 * Checks GUID text in both directions: parsed into its four fields and formatted back, or refused
 * with the offset of the first bad character. `make_guid` builds the expected value at compile
 * time and `parse_guid` must reach the same one at run time, so the two are held to one result.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace {

constexpr com::GUID kPlayer = com::make_guid("{D27CDB6E-AE6D-11CF-96B8-444553540000}");

TEST(ComGuid, ParsesAndFormatsThePlayersClassId) {
    EXPECT_EQ(kPlayer.Data1, 0xD27CDB6Eu);
    EXPECT_EQ(kPlayer.Data2, 0xAE6D);
    EXPECT_EQ(kPlayer.Data3, 0x11CF);
    EXPECT_EQ(kPlayer.Data4,
              (std::array<uint8_t, 8>{0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}));
    EXPECT_EQ(com::format_guid(kPlayer), "{D27CDB6E-AE6D-11CF-96B8-444553540000}");

    // Braces are optional and the case of the digits does not matter, but formatting gives back
    // upper case with braces.
    for (const char* text :
         {"{D27CDB6E-AE6D-11CF-96B8-444553540000}", "{d27cdb6e-ae6d-11cf-96b8-444553540000}",
          "D27CDB6E-AE6D-11CF-96B8-444553540000"}) {
        auto parsed = com::parse_guid(text);
        ASSERT_FALSE(parsed.is_error()) << text << ": " << parsed.error().describe();
        EXPECT_EQ(*parsed, kPlayer) << text;
    }
    EXPECT_NE(com::make_guid("{D27CDB6D-AE6D-11CF-96B8-444553540000}"), kPlayer)
        << "event interface";
}

TEST(ComGuid, MalformedTextIsRefusedAtTheFirstBadCharacter) {
    // In the braced form the dashes sit at offsets 9, 14, 19 and 24 and the closing brace at 37.
    // Text that ends early reports its own length, as the unclosed 37-character case does.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"{", 1},
        {"{D27CDB6E-AE6D-11CF-96B8-444553540000", 37},   // no closing brace
        {"{D27CDB6E-AE6D-11CF-96B8-444553540000}x", 38}, // trailing text
        {"{D27CDB6EAE6D-11CF-96B8-444553540000}", 9},    // missing dash
        {"{D27CDB6G-AE6D-11CF-96B8-444553540000}", 8},   // not hex
        {"{D27CDB6E-AE6D-11CF-96B84-44553540000}", 24},  // dash misplaced
        {"{D27CDB6E-AE6D-11CF-96B8-4445535400}", 35},    // too short
        {"D27CDB6E-AE6D-11CF-96B8-444553540000}", 36},   // closing brace without opening one
    };
    for (auto [text, offset] : cases) {
        auto parsed = com::parse_guid(text);
        ASSERT_TRUE(parsed.is_error()) << text;
        EXPECT_EQ(parsed.error().offset, offset) << text;
    }
}

} // namespace
