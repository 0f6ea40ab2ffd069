/*
 * Prints an error through C stdio, the fallback when a message box cannot be shown.
 */
#include "platform/ui/MessageBox.h"

#include <cstdio>

namespace ui {

void write_message_to_stderr(std::string_view title, std::string_view text) {
    // A view need not end in a null, so the precision bounds each read.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

} // namespace ui
