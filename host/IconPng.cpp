// davizo-icon OUT.png: writes the window icon "MAINICON" as the PNG that the
// desktop shows for the installed game.

#include "platform/ui/MainIcon.h"
#include "player/render/PngWriter.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: davizo-icon OUT.png\n");
        return 1;
    }
    ui::Image const icon = ui::main_icon();
    render::Bitmap bitmap(icon.size.width, icon.size.height);
    for (int y = 0; y < icon.size.height; ++y)
        for (int x = 0; x < icon.size.width; ++x) {
            ui::Rgba const c = icon.at(x, y);
            // Every pixel is opaque or fully transparent, so premultiplying changes nothing else.
            bitmap.at(x, y) = render::premultiplied(c.r, c.g, c.b, c.a);
        }
    if (auto written = render::write_png(bitmap, argv[1]); written.is_error()) {
        std::fprintf(stderr, "davizo-icon: %s\n", written.error().reason.c_str());
        return 1;
    }
    return 0;
}
