// The error box on Windows: MessageBoxW without an owner window.

#include "platform/ui/MessageBox.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>

namespace ui {

void show_message_box(std::string_view title, std::string_view text) {
    if (MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(title).c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL) == 0)
        write_message_to_stderr(title, text);
}

} // namespace ui
