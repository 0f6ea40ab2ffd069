// The picture compressor: whatever the rows hold, zlib unpacks exactly
// them again, and flat pictures pack small.

#include "player/image/PictureDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using image::deflate_picture_rows;

namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t>& packed, std::size_t size) {
    std::vector<uint8_t> out(size + 1);
    uLongf out_size = static_cast<uLongf>(out.size());
    int const status =
        uncompress(out.data(), &out_size, packed.data(), static_cast<uLong>(packed.size()));
    EXPECT_EQ(status, Z_OK);
    out.resize(out_size);
    return out;
}

} // namespace

TEST(PictureDeflate, ZlibUnpacksExactlyTheRowsItWasGiven) {
    std::mt19937 random(7);
    auto noise = [&](std::size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v)
            b = static_cast<uint8_t>(random());
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::size_t row_bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", {}, 1601});
    cases.push_back({"one byte", {42}, 1601});
    cases.push_back({"zeros past the longest match", std::vector<uint8_t>(10000, 0), 1601});
    cases.push_back({"noise", noise(50000), 1601});
    {
        // Rows repeating the one above, with a change now and then, and a
        // short last row.
        auto row = noise(401);
        std::vector<uint8_t> data;
        for (int y = 0; y < 60; ++y) {
            if (y % 7 == 3)
                row[static_cast<std::size_t>(y * 5)] ^= 0x55;
            data.insert(data.end(), row.begin(), row.end());
        }
        data.resize(data.size() - 100);
        cases.push_back({"repeated rows", data, 401});
    }
    {
        // Rows wider than the format's window: only runs can match.
        std::vector<uint8_t> data;
        auto row = noise(40000);
        for (int y = 0; y < 3; ++y)
            data.insert(data.end(), row.begin(), row.end());
        data.insert(data.end(), 5000, 9);
        cases.push_back({"rows past the window", data, 40000});
    }
    {
        // Every distance code at its edges: rows of each width around them.
        for (std::size_t width : {1u, 2u, 4u, 5u, 8u, 9u, 257u, 4097u, 32768u}) {
            std::vector<uint8_t> data;
            auto row = noise(width);
            for (int y = 0; y < 4; ++y)
                data.insert(data.end(), row.begin(), row.end());
            cases.push_back({"row width", data, width});
        }
    }
    for (auto const& c : cases) {
        auto const packed = deflate_picture_rows(c.data, c.row_bytes);
        EXPECT_EQ(inflated(packed, c.data.size()), c.data) << c.what << " " << c.row_bytes;
    }
}

TEST(PictureDeflate, FlatAndRepeatedRowsPackSmall) {
    // 400 rows of a filtered flat picture: one colour, then zeros.
    std::size_t const row_bytes = 1601;
    std::vector<uint8_t> data(400 * row_bytes, 0);
    for (std::size_t y = 0; y < 400; ++y) {
        data[y * row_bytes] = 1;
        data[y * row_bytes + 1] = 200;
        data[y * row_bytes + 4] = 255;
    }
    // Past the format's longest match, nothing packs much smaller: zlib's
    // fastest level (with codes of its own for them) is the yardstick.
    uLongf zlib_size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> zlib_packed(zlib_size);
    ASSERT_EQ(
        compress2(zlib_packed.data(), &zlib_size, data.data(), static_cast<uLong>(data.size()), 1),
        Z_OK);
    EXPECT_LE(deflate_picture_rows(data, row_bytes).size(), zlib_size * 13 / 10);
}
