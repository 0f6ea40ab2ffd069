#include "platform/ui/SdlClipboard.h"

#include "platform/ui/X11Selection.h"

#include <SDL.h>

namespace ui {

namespace {

// SDL hands out a copy that the caller frees; an empty one when there is
// no text or no video subsystem.
std::string taken(char* text) {
    if (!text)
        return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A paste waits this long at most (three frame ticks) for the owner; for
// an owner that let the last one pass unanswered, only long enough for a
// quick answer, so that a held Ctrl+V does not stop the window.
constexpr std::chrono::milliseconds kPasteWait{150};
constexpr std::chrono::milliseconds kSilentOwnerWait{20};
// More than any field takes (a paste keeps its first line, a field 4 MiB).
constexpr std::size_t kMaxPasteBytes = std::size_t{8} << 20;

const char* selection_name(Selection selection) {
    return selection == Selection::Primary ? "PRIMARY" : "CLIPBOARD";
}
#endif

std::size_t index_of(Selection selection) {
    return selection == Selection::Primary ? 1 : 0;
}

} // namespace

SdlClipboard::SdlClipboard() = default;
SdlClipboard::~SdlClipboard() = default;

void SdlClipboard::attach([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    m_x11.reset();
    if (window) {
        auto x11 = std::make_unique<X11Selection>(window);
        if (x11->active())
            m_x11 = std::move(x11);
    }
#endif
}

std::string SdlClipboard::text(Selection selection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m_x11) {
        std::size_t const i = index_of(selection);
        unsigned long const owner = m_x11->owner(selection_name(selection));
        if (owner != 0 && owner == m_owner[i])
            return m_set[i];
        // Dropped when the owner does not answer in time.
        bool const silent = owner != 0 && owner == m_silent[i];
        auto text = m_x11->read(selection_name(selection), silent ? kSilentOwnerWait : kPasteWait,
                                kMaxPasteBytes);
        m_silent[i] = text ? 0 : owner;
        return text.value_or("");
    }
#endif
    if (selection == Selection::Primary) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        return taken(SDL_GetPrimarySelectionText());
#else
        return {};
#endif
    }
    return taken(SDL_GetClipboardText());
}

void SdlClipboard::set_text(Selection selection, std::string_view text) {
    const std::string copy(text);
    if (selection == Selection::Primary) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        SDL_SetPrimarySelectionText(copy.c_str());
#endif
    } else {
        SDL_SetClipboardText(copy.c_str());
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m_x11) {
        std::size_t const i = index_of(selection);
        m_set[i] = copy;
        m_owner[i] = m_x11->owner(selection_name(selection));
    }
#endif
}

} // namespace ui
