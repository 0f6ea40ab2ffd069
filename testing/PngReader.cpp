/*
 * Turns the bytes of a PNG into a premultiplied bitmap, or into an error that carries a byte
 * offset. The chunks are walked first: each one's bounds and checksum are tested before its
 * content is used, the header fixes the size and channel count, and the pixel data is gathered
 * into one buffer. That buffer is then unpacked in one call and its rows are unfiltered from top
 * to bottom, since a row may be predicted from the one above. Reading from a path only loads the
 * file and hands its bytes to the same decoder.
 */
#include "testing/PngReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

// The PNG container read directly over zlib: 8-bit grey, grey+alpha, RGB
// and RGBA without interlacing, any of the five row filters, IDAT split
// over several chunks.

namespace support {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, as PNG stores its numbers. The widening before the shift matters: a first byte of
// 0x80 or more shifted by 24 would not fit a signed int.
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Picks whichever of left (a), up (b) and corner (c) lies nearest to a + b - c, ties going to left
// and then up. With 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result
// is 20. The arithmetic is in int because the estimate can be negative or exceed 255.
uint8_t paeth(int a, int b, int c) {
    int const p = a + b - c;
    int const pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

} // namespace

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
        // Twelve bytes are the least a chunk takes: length, type and checksum, four each. `at`
        // never passes the end of the data, so the subtraction cannot wrap, and this test keeps
        // the next one from wrapping too.
        if (bytes.size() - at < 12)
            return base::Error::at(at, "bad PNG: the data ends inside a chunk");
        uint32_t const length = get_u32(bytes.data() + at);
        if (length > bytes.size() - at - 12)
            return base::Error::at(at, "bad PNG: a chunk runs past the end of the data");
        const uint8_t* type = bytes.data() + at + 4;
        const uint8_t* data = type + 4;
        uLong crc = crc32(0, nullptr, 0);
        // The checksum covers the type and the data but not the length field, hence the four extra
        // bytes.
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
            // Indexed by the PNG colour type; 0 marks the ones refused, among them 3, the palette
            // images.
            static constexpr int kChannels[7] = {1, 0, 3, 0, 2, 0, 4};
            uint8_t const colour = data[9];
            channels = colour < 7 ? kChannels[colour] : 0;
            // In order: bit depth, a usable colour type, then compression, filter method and
            // interlacing, which must all be 0. The reported offset, at + 16, is that of the depth
            // byte.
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
        // Chunks of other names get this far too, so they are skipped once their checksum holds. A
        // 13-byte header at offset 8 moves `at` to 33.
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!header_seen)
        return base::Error::at(at, "bad PNG: no header");

    std::size_t const stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // Each row is preceded by its filter byte: an RGB image 2 wide and 3 high has a stride of 6
    // and unpacks to 21 bytes.
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // The IDAT chunks are pieces of a single zlib stream, so they can be unpacked only once
    // joined. A stream that is too short still returns Z_OK, which is why the size is compared as
    // well.
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        raw_size != raw.size())
        return base::Error::at(at, "bad PNG: the pixel data does not unpack to the image size");

    raster::Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    // The row above the first counts as zeros.
    std::vector<uint8_t> previous(stride, 0);
    std::vector<uint8_t> current(stride);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = raw.data() + y * (stride + 1);
        uint8_t const filter = in[0];
        if (filter > 4)
            return base::Error::at(at, "bad PNG: unknown row filter");
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are the same channel one pixel back, so the distance is the channel
            // count, and the first pixel has zeros there. They come from rows already restored,
            // not from the filtered input.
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
                // Added as ints, so 255 + 255 is halved without losing the carry.
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = paeth(left, up, corner);
                break;
            default:
                break;
            }
            // The cast keeps the sum modulo 256, as the filters require: 200 + 100 gives 44.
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
        // The finished row becomes the one above; the buffer received in exchange is wholly
        // overwritten in the next round.
        previous.swap(current);
    }
    return bitmap;
}

base::Result<raster::Bitmap> read_png(const std::string& path) {
    // Binary mode, or some platforms would translate line-ending bytes and spoil the data.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return base::Error::at(0, "cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    return decode_png(bytes);
}

} // namespace support
