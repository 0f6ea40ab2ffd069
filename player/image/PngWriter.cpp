#include "player/image/PngWriter.h"

#include "player/image/PictureDeflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

// The PNG container written here directly over zlib, the same on every
// platform (the Windows build has zlib but no libpng): the signature, IHDR,
// one IDAT, IEND; 8-bit RGBA, filter Sub on every row, packed by
// PictureDeflate.

namespace image {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    std::size_t const start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<uint32_t>(crc));
}

raster::Pixel straight_pixel(raster::Pixel p) {
    if (p.a == 255)
        return p;
    if (p.a == 0)
        return raster::Pixel{0, 0, 0, 0};
    auto unscale = [a = p.a](uint8_t c) {
        return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
    };
    return raster::Pixel{unscale(p.r), unscale(p.g), unscale(p.b), p.a};
}

// One row as filter byte 1 (Sub) and straight (not premultiplied) RGBA,
// written from `out` on; returns the end.
uint8_t* put_row(uint8_t* out, const raster::Pixel* row, int width) {
    *out++ = 1;
    raster::Pixel previous{0, 0, 0, 0};
    int x = 0;
    while (x < width) {
#if defined(__SSE2__)
        // Four opaque pixels (already straight) at once, each less the one
        // before it.
        if (x + 4 <= width) {
            __m128i const opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            __m128i const v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, opaque), opaque)) == 0xFFFF) {
                int32_t before = 0;
                std::memcpy(&before, &previous, 4);
                __m128i const shifted =
                    _mm_or_si128(_mm_slli_si128(v, 4), _mm_cvtsi32_si128(before));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_sub_epi8(v, shifted));
                out += 16;
                previous = row[x + 3];
                x += 4;
                continue;
            }
        }
#endif
        for (int const end = std::min(width, x + 4); x < end; ++x) {
            raster::Pixel const straight = straight_pixel(row[x]);
            out[0] = static_cast<uint8_t>(straight.r - previous.r);
            out[1] = static_cast<uint8_t>(straight.g - previous.g);
            out[2] = static_cast<uint8_t>(straight.b - previous.b);
            out[3] = static_cast<uint8_t>(straight.a - previous.a);
            out += 4;
            previous = straight;
        }
    }
    return out;
}

} // namespace

base::Result<std::vector<uint8_t>> encode_png(const raster::Bitmap& bitmap) {
    if (bitmap.empty())
        return base::Error::at(0, "cannot write an empty image as PNG");
    std::size_t const row_bytes = 1 + static_cast<std::size_t>(bitmap.width()) * 4;
    std::vector<uint8_t> raw(static_cast<std::size_t>(bitmap.height()) * row_bytes);
    uint8_t* at = raw.data();
    for (int y = 0; y < bitmap.height(); ++y)
        at = put_row(at, bitmap.row(y), bitmap.width());

    // The pictures are mostly flat colour: after the Sub filter, runs of
    // zeros and rows repeating the one above, which a compressor looking
    // for nothing else packs nearly as small as a general one (zlib's
    // fastest level took most of a headless shot's time).
    std::vector<uint8_t> const packed = deflate_picture_rows(raw, row_bytes);

    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(bitmap.width()));
    put_u32(header, static_cast<uint32_t>(bitmap.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive, no interlace

    std::vector<uint8_t> bytes(kSignature.begin(), kSignature.end());
    put_chunk(bytes, "IHDR", header);
    put_chunk(bytes, "IDAT", packed);
    put_chunk(bytes, "IEND", {});
    return bytes;
}

base::Status write_png(const raster::Bitmap& bitmap, const std::string& path) {
    auto bytes = TRY(encode_png(bitmap));
    // Truncating a file to write it anew makes the file system put it on
    // disk at once (ext4 does, so that a crash cannot leave it empty): a
    // picture written over the last one took a millisecond and a half more.
    // A plain file is removed first instead; a link is written through.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) &&
        std::filesystem::hard_link_count(path, error) == 1 && !error)
        std::filesystem::remove(path, error);
    std::ofstream file(path, std::ios::binary);
    if (!file)
        return base::Error::at(0, "cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        return base::Error::at(0, "cannot write " + path);
    return {};
}

} // namespace image
