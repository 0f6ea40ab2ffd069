/*
 * Converts between premultiplied bitmaps and PNG data held in memory, with thin wrappers that
 * write or read a file. libpng works through the callbacks here, which find their buffers and the
 * error text in a PngContext on the caller's stack. A failure inside libpng, or one raised with
 * png_error, jumps back to the setjmp in encode_png or decode_png, which frees the libpng
 * structures and returns an error.
 */
#include "player/render/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace render {

namespace {

// libpng reports errors by longjmp; the handlers below keep the message so
// the caller gets a Result instead.
struct PngContext {
    std::string error;
    // Only the encoder sets `out` and only the decoder sets `in`; each must outlive the libpng
    // structure that uses it.
    std::vector<uint8_t>* out = nullptr;
    const std::vector<uint8_t>* in = nullptr;
    // Bytes of `in` already handed to libpng. It never passes the size of `in`, so the subtraction
    // in on_read cannot wrap around.
    std::size_t position = 0;
};

void on_error(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    context->error = message ? message : "PNG error";
    // libpng requires that an error handler does not return. The message is copied first, because
    // the text passed in need not outlive the jump.
    png_longjmp(png, 1);
}

// Having a handler that does nothing keeps libpng from printing warnings to stderr, as it does by
// default.
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    context->out->insert(context->out->end(), data, data + length);
}

// The bytes go straight into a vector, so there is nothing to flush.
void on_flush(png_structp) {}

void on_read(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (length > context->in->size() - context->position)
        png_error(png, "PNG data ends early");
    std::copy_n(context->in->data() + context->position, length, data);
    context->position += length;
}

// PNG stores colour not multiplied by alpha, so each channel is divided by it again.
std::vector<png_byte> straight_row(const Pixel* row, int width) {
    std::vector<png_byte> out(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        Pixel const p = row[x];
        png_byte* o = out.data() + static_cast<std::size_t>(x) * 4;
        // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
        // division by zero.
        if (p.a == 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        auto unscale = [&](uint8_t c) {
            // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. A channel larger than its alpha would pass 255 and is capped.
            return static_cast<png_byte>(std::min(255, (c * 255 + p.a / 2) / p.a));
        };
        o[0] = unscale(p.r);
        o[1] = unscale(p.g);
        o[2] = unscale(p.b);
        o[3] = p.a;
    }
    return out;
}

} // namespace

base::Result<std::vector<uint8_t>> encode_png(const Bitmap& bitmap) {
    if (bitmap.empty())
        return base::Error::at(0, "cannot write an empty image as PNG");
    std::vector<uint8_t> bytes;
    PngContext context;
    context.out = &bytes;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, on_error, on_warning);
    if (!png)
        return base::Error::at(0, "cannot start PNG writer");
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows;
    // setjmp gives 0 when first reached and nonzero when on_error jumps back, so this one branch
    // cleans up both a failed info structure and any later libpng error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return base::Error::at(bytes.size(), "PNG writer failed: " + context.error);
    }
    png_set_write_fn(png, &context, on_write, on_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
                 static_cast<png_uint_32>(bitmap.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The pictures are mostly flat colour: one cheap filter and the fastest
    // level pack them nearly as small as trying every filter each row and
    // compressing hard, which took most of a headless shot's time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    // The header fields, filter and level must be set by now, since this writes the first chunks.
    // The rows then follow from top to bottom, and png_write_end closes the stream.
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto row = straight_row(bitmap.row(y), bitmap.width());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

base::Status write_png(const Bitmap& bitmap, const std::string& path) {
    // Encoding comes before opening, which truncates: a bitmap that cannot be encoded leaves an
    // existing file as it was.
    auto bytes = TRY(encode_png(bitmap));
    std::ofstream file(path, std::ios::binary);
    if (!file)
        return base::Error::at(0, "cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        return base::Error::at(0, "cannot write " + path);
    return {};
}

base::Result<Bitmap> decode_png(const std::vector<uint8_t>& bytes) {
    // The length is checked first because the comparison reads eight bytes. They are not consumed:
    // `position` is still 0 and libpng reads the signature again.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return base::Error::at(0, "not a PNG file");
    PngContext context;
    context.in = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, on_error, on_warning);
    if (!png)
        return base::Error::at(0, "cannot start PNG reader");
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so that a jump back does not pass over their construction and both
    // are still destroyed on return.
    Bitmap bitmap;
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return base::Error::at(context.position, "bad PNG: " + context.error);
    }
    png_set_read_fn(png, &context, on_read);
    png_read_info(png, info);
    png_uint_32 const width = png_get_image_width(png, info);
    png_uint_32 const height = png_get_image_height(png, info);
    // Checked before the bitmap is allocated, so a damaged header cannot ask for a huge one.
    // Raising it as a PNG error shares the cleanup above.
    if (width == 0 || height == 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
        png_error(png, "image size out of range");
    // Together these bring the colour types to 8-bit RGBA: palettes and low-depth greys are
    // expanded, 16-bit channels cut to 8, grey is spread to three channels, and images without
    // alpha get an opaque one.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Makes the info structure describe the converted rows; without it the row size tested next
    // would be that of the stored format.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != width * 4)
        png_error(png, "unexpected pixel layout");
    bitmap = Bitmap(static_cast<int>(width), static_cast<int>(height));
    row.resize(static_cast<std::size_t>(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        Pixel* out = bitmap.row(static_cast<int>(y));
        for (png_uint_32 x = 0; x < width; ++x)
            out[x] = premultiplied(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return bitmap;
}

base::Result<Bitmap> read_png(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return base::Error::at(0, "cannot open " + path);
    // The whole file is read into memory; an empty one then fails the signature check in
    // decode_png.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    return decode_png(bytes);
}

} // namespace render
