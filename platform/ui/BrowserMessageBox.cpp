// The error box in a web page: a line of the page itself, as nothing there
// can wait for the user without stopping the page.

#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <string>

extern "C" void davizo_page_message(const char* title, const char* text);

namespace ui {

void write_message_to_stderr(std::string_view title, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

void show_message_box(std::string_view title, std::string_view text) {
    std::string const title_text(title), body(text);
    davizo_page_message(title_text.c_str(), body.c_str());
}

} // namespace ui
