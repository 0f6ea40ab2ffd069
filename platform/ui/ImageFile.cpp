/*
 * Writes an image as an optional text header followed by its pixel bytes, unchanged. Both public
 * writers differ just in the header they pass to write_bytes.
 */
#include "platform/ui/ImageFile.h"

#include <fstream>

namespace ui {

namespace {

base::Status write_bytes(const Image& image, const std::string& header, const std::string& path) {
    // Checked before opening, because opening truncates: a malformed image leaves an existing file
    // as it was.
    TRY(check_image(image));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return base::Error{"cannot open \"" + path + "\" for writing", 0};
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(image.pixels.data()),
              static_cast<std::streamsize>(image.pixels.size()));
    // Buffered bytes may fail only when they are flushed, so the stream is tested after this.
    out.flush();
    if (!out)
        return base::Error{"cannot write \"" + path + "\"", 0};
    return {};
}

} // namespace

base::Status write_raw_rgba(const Image& image, const std::string& path) {
    return write_bytes(image, "", path);
}

base::Status write_pam(const Image& image, const std::string& path) {
    std::string header = "P7\nWIDTH " + std::to_string(image.size.width) + "\nHEIGHT " +
                         std::to_string(image.size.height) +
                         "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    return write_bytes(image, header, path);
}

} // namespace ui
