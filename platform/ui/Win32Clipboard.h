#pragma once

// The Windows clipboard for a text field: text as CF_UNICODETEXT, which
// every Windows program reads and writes. Windows has no primary
// selection; what a field selects is kept in the program, as on a backend
// without a clipboard, so a middle-button paste still works within it.
//
// Setting the clipboard needs a window to own it: a message-only window of
// the clipboard's own, made at the first copy, so it works with or
// without the program's window.
//
// Reading it may wait on the program that put the text there (one that
// renders it on request, or a bridge to another window system, as Wine's
// to X11's selections): a paste reads on a thread of its own and waits a
// few frames for it at most, then drops the paste; the reading goes on
// alone, and the next paste takes its text if it has come by then. A paste
// never takes the clipboard.

#include "platform/ui/Clipboard.h"

#include <memory>
#include <string>

struct HWND__;

namespace ui {

class Win32Clipboard final : public Clipboard {
  public:
    Win32Clipboard() = default;
    ~Win32Clipboard() override;
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;

    std::string text(Selection selection) override;
    void set_text(Selection selection, std::string_view text) override;

  private:
    struct Reading;
    HWND__* owner();

    HWND__* m_owner = nullptr;
    std::shared_ptr<Reading> m_reading; // the last paste's reading thread
    std::string m_primary;
};

} // namespace ui
