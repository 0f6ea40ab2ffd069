// davizo-icon OUT.png [SIDE]: writes the window icon "MAINICON" as the PNG
// that the desktop shows for the installed game, SIDE x SIDE pixels (32 by
// default). Larger sides are whole multiples of 32: the icon is pixel art in
// a 16-colour palette, so each of its pixels becomes a square block and the
// menu of a HiDPI desktop shows the same picture, as sharp as the window's.
//
// davizo-icon OUT.ico: the same icon as the 16-colour icon file that the
// Windows build's resource compiler embeds.

#include "platform/ui/IconFile.h"
#include "platform/ui/MainIcon.h"
#include "player/image/PngWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

constexpr int kLargestSide = 1024;

bool parse_side(std::string_view text, int& side) {
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc{} && end == text.data() + text.size() && side >= ui::kIconSize &&
           side <= kLargestSide && side % ui::kIconSize == 0;
}

int write_ico(const char* path) {
    auto ico = ui::encode_classic_ico(ui::main_icon());
    if (ico.is_error()) {
        std::fprintf(stderr, "davizo-icon: %s\n", ico.error().reason.c_str());
        return 1;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(ico.value().data()),
               static_cast<std::streamsize>(ico.value().size()));
    if (!file) {
        std::fprintf(stderr, "davizo-icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]).ends_with(".ico"))
        return write_ico(argv[1]);
    int side = ui::kIconSize;
    if ((argc != 2 && argc != 3) || (argc == 3 && !parse_side(argv[2], side))) {
        std::fprintf(stderr,
                     "usage: davizo-icon OUT.png [SIDE], SIDE a multiple of %d up to %d\n"
                     "       davizo-icon OUT.ico\n",
                     ui::kIconSize, kLargestSide);
        return 1;
    }
    int const block = side / ui::kIconSize;
    ui::Image const icon = ui::main_icon();
    raster::Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            ui::Rgba const c = icon.at(x / block, y / block);
            // Every pixel is opaque or fully transparent, so premultiplying changes nothing else.
            bitmap.at(x, y) = raster::premultiplied(c.r, c.g, c.b, c.a);
        }
    if (auto written = image::write_png(bitmap, argv[1]); written.is_error()) {
        std::fprintf(stderr, "davizo-icon: %s\n", written.error().reason.c_str());
        return 1;
    }
    return 0;
}
