#pragma once

// The window system's clipboard as a text field uses it: the clipboard
// proper (copy, cut, paste) and, on X11, the primary selection (what was
// last selected, pasted with the middle button). Texts are UTF-8.
//
// SdlBackend reaches the desktop's clipboard through SDL; where a backend
// has none (the headless one, a test), MemoryClipboard keeps the texts in
// the program, so copy and paste still work within it.

#include <string>
#include <string_view>

namespace ui {

enum class Selection : unsigned char { Clipboard, Primary };

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // The text on `selection`; empty when it holds none (or no text).
    virtual std::string text(Selection selection) = 0;
    virtual void set_text(Selection selection, std::string_view text) = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    std::string text(Selection selection) override {
        return selection == Selection::Clipboard ? m_clipboard : m_primary;
    }
    void set_text(Selection selection, std::string_view text) override {
        (selection == Selection::Clipboard ? m_clipboard : m_primary) = std::string(text);
    }

  private:
    std::string m_clipboard;
    std::string m_primary;
};

} // namespace ui
