#include "player/image/PngWriter.h"

#include "player/image/PictureDeflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// The PNG container written and read here directly over zlib, the same on
// every platform (the Windows build has zlib but no libpng): the signature,
// IHDR, one IDAT, IEND. Written: 8-bit RGBA, filter Sub on every row,
// packed by PictureDeflate. Read: 8-bit grey, grey+alpha, RGB and RGBA without interlacing,
// any of the five row filters, IDAT split over several chunks.

namespace image {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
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

uint8_t paeth(int a, int b, int c) {
    int const p = a + b - c;
    int const pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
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

base::Result<raster::Bitmap> decode_png(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return base::Error::at(0, "not a PNG file");
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;
    bool header_seen = false;
    bool ended = false;
    std::vector<uint8_t> packed;
    std::size_t at = kSignature.size();
    while (!ended) {
        if (bytes.size() - at < 12)
            return base::Error::at(at, "bad PNG: the data ends inside a chunk");
        uint32_t const length = get_u32(bytes.data() + at);
        if (length > bytes.size() - at - 12)
            return base::Error::at(at, "bad PNG: a chunk runs past the end of the data");
        const uint8_t* type = bytes.data() + at + 4;
        const uint8_t* data = type + 4;
        uLong crc = crc32(0, nullptr, 0);
        crc = crc32(crc, type, length + 4);
        if (get_u32(data + length) != static_cast<uint32_t>(crc))
            return base::Error::at(at, "bad PNG: a chunk's checksum does not match");
        std::string_view const name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            if (length != 13)
                return base::Error::at(at, "bad PNG: the header is not 13 bytes");
            width = get_u32(data);
            height = get_u32(data + 4);
            if (width == 0 || height == 0 || width > raster::Bitmap::kMaxSide ||
                height > raster::Bitmap::kMaxSide)
                return base::Error::at(at + 8, "bad PNG: image size out of range");
            static constexpr int kChannels[7] = {1, 0, 3, 0, 2, 0, 4};
            uint8_t const colour = data[9];
            channels = colour < 7 ? kChannels[colour] : 0;
            if (data[8] != 8 || channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return base::Error::at(at + 16, "bad PNG: only 8-bit grey, RGB or RGBA "
                                                "images without interlacing are read");
            header_seen = true;
        } else if (name == "IDAT") {
            if (!header_seen)
                return base::Error::at(at, "bad PNG: pixel data before the header");
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!header_seen)
        return base::Error::at(at, "bad PNG: no header");

    std::size_t const stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        raw_size != raw.size())
        return base::Error::at(at, "bad PNG: the pixel data does not unpack to the image size");

    raster::Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    std::vector<uint8_t> previous(stride, 0);
    std::vector<uint8_t> current(stride);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = raw.data() + y * (stride + 1);
        uint8_t const filter = in[0];
        if (filter > 4)
            return base::Error::at(at, "bad PNG: unknown row filter");
        for (std::size_t i = 0; i < stride; ++i) {
            int const left = i >= static_cast<std::size_t>(channels) ? current[i - channels] : 0;
            int const up = previous[i];
            int const corner = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = paeth(left, up, corner);
                break;
            default:
                break;
            }
            current[i] = static_cast<uint8_t>(in[1 + i] + predicted);
        }
        raster::Pixel* out = bitmap.row(static_cast<int>(y));
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = current.data() + static_cast<std::size_t>(x) * channels;
            switch (channels) {
            case 1:
                out[x] = raster::premultiplied(p[0], p[0], p[0], 255);
                break;
            case 2:
                out[x] = raster::premultiplied(p[0], p[0], p[0], p[1]);
                break;
            case 3:
                out[x] = raster::premultiplied(p[0], p[1], p[2], 255);
                break;
            default:
                out[x] = raster::premultiplied(p[0], p[1], p[2], p[3]);
                break;
            }
        }
        previous.swap(current);
    }
    return bitmap;
}

base::Result<raster::Bitmap> read_png(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return base::Error::at(0, "cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    return decode_png(bytes);
}

} // namespace image
