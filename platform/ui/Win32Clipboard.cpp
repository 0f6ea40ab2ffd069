#include "platform/ui/Win32Clipboard.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace ui {

Win32Clipboard::~Win32Clipboard() {
    if (m_owner)
        DestroyWindow(m_owner);
}

HWND Win32Clipboard::owner() {
    if (!m_owner)
        m_owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    return m_owner;
}

namespace {

// A paste waits this long at most (three frame ticks) for its text, and
// as long again as a reading that is still under way from before.
constexpr std::chrono::milliseconds kPasteWait{150};
constexpr std::chrono::milliseconds kEarlierReadingWait{20};

// The clipboard's text, opened for this thread only.
std::string read_text() {
    if (!OpenClipboard(nullptr))
        return {};
    std::string text;
    if (HANDLE const data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block may be larger than its text; the text ends at its zero.
            std::size_t const capacity = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < capacity && units[length] != L'\0')
                ++length;
            text = to_utf8(std::wstring_view(units, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

// Shared by the paste and its thread: a paste that gave up leaves it to the
// thread, which may finish long after.
struct Win32Clipboard::Reading {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::string text;
};

std::string Win32Clipboard::text(Selection selection) {
    if (selection == Selection::Primary)
        return m_primary;
    auto const wait = [](Reading& reading, std::chrono::milliseconds timeout) {
        std::unique_lock lock(reading.mutex);
        return reading.finished.wait_for(lock, timeout, [&] { return reading.done; });
    };
    // One reading at a time: a paste while the last one is still waiting
    // on the owner takes its text if it comes soon, and is dropped if not.
    if (m_reading) {
        std::shared_ptr<Reading> const earlier = std::exchange(m_reading, nullptr);
        if (!wait(*earlier, kEarlierReadingWait)) {
            m_reading = earlier;
            return {};
        }
        return std::move(earlier->text);
    }
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return {};
    auto reading = std::make_shared<Reading>();
    std::thread([reading] {
        std::string text = read_text();
        std::lock_guard lock(reading->mutex);
        reading->text = std::move(text);
        reading->done = true;
        reading->finished.notify_all();
    }).detach();
    if (!wait(*reading, kPasteWait)) {
        m_reading = std::move(reading);
        return {};
    }
    return std::move(reading->text);
}

void Win32Clipboard::set_text(Selection selection, std::string_view text) {
    if (selection == Selection::Primary) {
        m_primary = std::string(text);
        return;
    }
    std::wstring const units = to_wide(text);
    // One unit more than the text, for the ending zero: "hi" takes 3 units, 6 bytes.
    HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
    if (!block)
        return;
    if (auto* out = static_cast<wchar_t*>(GlobalLock(block))) {
        std::memcpy(out, units.c_str(), (units.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
    }
    if (!OpenClipboard(owner())) {
        GlobalFree(block);
        return;
    }
    // Emptying makes the window given to OpenClipboard the owner, so it comes between opening and
    // setting.
    EmptyClipboard();
    // The clipboard owns the block once it is set.
    if (!SetClipboardData(CF_UNICODETEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

} // namespace ui
