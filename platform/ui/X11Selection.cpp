/*
 * Fetches the text of an X11 selection over a second connection to the server that SDL's window is
 * on. The constructor binds the Xlib functions, and if that fails the object stays inactive. The
 * first read opens the connection and a small window to receive answers, and both are kept until
 * destruction. A read asks the owner to convert the selection, waits for its notification, then
 * collects the property the owner wrote, in one go or piece by piece. One end time, fixed at the
 * start of the read, limits the waits for events across both text forms and all pieces.
 */
#include "platform/ui/X11Selection.h"

#if defined(SDL_VIDEO_DRIVER_X11)

#include <poll.h>

#include <climits>

namespace ui {

// Xlib reached through SDL's loader, so the program links against SDL only.
struct X11Selection::Functions {
    Display* (*open_display)(const char*) = nullptr;
    int (*close_display)(Display*) = nullptr;
    char* (*display_string)(Display*) = nullptr;
    Window (*default_root_window)(Display*) = nullptr;
    Window (*create_simple_window)(Display*, Window, int, int, unsigned, unsigned, unsigned,
                                   unsigned long, unsigned long) = nullptr;
    int (*destroy_window)(Display*, Window) = nullptr;
    int (*select_input)(Display*, Window, long) = nullptr;
    Atom (*intern_atom)(Display*, const char*, Bool) = nullptr;
    Window (*get_selection_owner)(Display*, Atom) = nullptr;
    int (*convert_selection)(Display*, Atom, Atom, Atom, Window, Time) = nullptr;
    int (*delete_property)(Display*, Window, Atom) = nullptr;
    int (*get_window_property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                               unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*pending)(Display*) = nullptr;
    int (*next_event)(Display*, XEvent*) = nullptr;
    int (*connection_number)(Display*) = nullptr;

    // Each function's type comes from the member it is stored in, so a member's signature must
    // match Xlib's exactly; the cast hides a mismatch. The chain stops at the first missing name
    // and leaves later members null, so a struct that failed to load must be dropped.
    bool load(void* xlib) {
        auto get = [xlib](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                SDL_LoadFunction(xlib, name));
            return function != nullptr;
        };
        return get(open_display, "XOpenDisplay") && get(close_display, "XCloseDisplay") &&
               get(display_string, "XDisplayString") &&
               get(default_root_window, "XDefaultRootWindow") &&
               get(create_simple_window, "XCreateSimpleWindow") &&
               get(destroy_window, "XDestroyWindow") && get(select_input, "XSelectInput") &&
               get(intern_atom, "XInternAtom") && get(get_selection_owner, "XGetSelectionOwner") &&
               get(convert_selection, "XConvertSelection") &&
               get(delete_property, "XDeleteProperty") &&
               get(get_window_property, "XGetWindowProperty") && get(free, "XFree") &&
               get(flush, "XFlush") && get(pending, "XPending") && get(next_event, "XNextEvent") &&
               get(connection_number, "XConnectionNumber");
    }
};

namespace {

// The property of our window the owner writes the text into.
constexpr const char* kProperty = "DAVIZO_SELECTION";

// Latin-1, the STRING target's encoding, as UTF-8.
std::string latin1_to_utf8(const unsigned char* bytes, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char const c = bytes[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Code points 0x80 to 0xFF need two UTF-8 bytes: the top two bits go in the first and
            // the low six in the second. For example 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29
            // = 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

X11Selection::X11Selection(SDL_Window* window) {
    std::optional<X11Reach> x11 = reach_x11(window);
    if (!x11)
        return;
    auto functions = std::make_unique<Functions>();
    if (!functions->load(x11->xlib)) {
        SDL_UnloadObject(x11->xlib);
        return;
    }
    // The members are set only once every function has loaded. A non-null m_xlib, which is what
    // active() tests, therefore also means that m_x can be called.
    m_xlib = x11->xlib;
    m_window_display = x11->display;
    m_x = std::move(functions);
}

X11Selection::~X11Selection() {
    // The calls through m_x run code inside the library, so they must come before it is unloaded.
    // m_window_display belongs to SDL and is not closed here.
    if (m_display) {
        m_x->destroy_window(m_display, m_requestor);
        m_x->close_display(m_display);
    }
    if (m_xlib)
        SDL_UnloadObject(m_xlib);
}

unsigned long X11Selection::owner(const char* selection) {
    if (!active())
        return 0;
    return m_x->get_selection_owner(m_window_display,
                                    m_x->intern_atom(m_window_display, selection, False));
}

bool X11Selection::connect() {
    if (m_display)
        return true;
    // Opening by the display string of SDL's connection reaches the same server, and so the same
    // selections. On failure m_display stays null and the next read tries again.
    m_display = m_x->open_display(m_x->display_string(m_window_display));
    if (!m_display)
        return false;
    // The window is never mapped. It serves as the address for SelectionNotify and as the holder
    // of the property the owner writes.
    m_requestor = m_x->create_simple_window(m_display, m_x->default_root_window(m_display), 0, 0, 1,
                                            1, 0, 0, 0);
    // For the pieces of an INCR transfer.
    m_x->select_input(m_display, m_requestor, PropertyChangeMask);
    return true;
}

bool X11Selection::next_event(XEvent& event, std::chrono::steady_clock::time_point until) {
    for (;;) {
        // Xlib may already have read events off the socket into its own queue, where poll cannot
        // see them, so the queue is emptied before each wait. XPending also sends any buffered
        // requests. Events for other windows are dropped.
        while (m_x->pending(m_display) > 0) {
            m_x->next_event(m_display, &event);
            if (event.xany.window == m_requestor)
                return true;
        }
        // Rounding up turns a remaining 0.4 ms into a wait of 1 ms; rounding down would give 0 and
        // end the wait before its time. The value is worked out afresh on each pass, so wakeups
        // without a useful event do not extend the deadline.
        auto const left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return false;
        pollfd connection{m_x->connection_number(m_display), POLLIN, 0};
        // An interrupted poll goes round the loop again with the time that is left; another error
        // ends the wait as a timeout would.
        if (::poll(&connection, 1, left > INT_MAX ? INT_MAX : static_cast<int>(left)) < 0 &&
            errno != EINTR)
            return false;
    }
}

std::optional<std::string> X11Selection::read(const char* selection,
                                              std::chrono::milliseconds deadline,
                                              std::size_t max_bytes) {
    if (!active() || !connect())
        return std::nullopt;
    auto const until = std::chrono::steady_clock::now() + deadline;
    // Answers to an earlier read that came too late are of no use now.
    XEvent event;
    while (m_x->pending(m_display) > 0)
        m_x->next_event(m_display, &event);

    Atom const selection_atom = m_x->intern_atom(m_display, selection, False);
    Atom const property = m_x->intern_atom(m_display, kProperty, False);
    Atom const utf8 = m_x->intern_atom(m_display, "UTF8_STRING", False);
    Atom const incr = m_x->intern_atom(m_display, "INCR", False);
    if (m_x->get_selection_owner(m_display, selection_atom) == None)
        return std::nullopt;

    // UTF-8 first, then Latin-1 from an owner that has only that.
    for (Atom const target : {utf8, Atom{XA_STRING}}) {
        // A value left over from an earlier read must not be taken for this answer.
        m_x->delete_property(m_display, m_requestor, property);
        m_x->convert_selection(m_display, selection_atom, target, property, m_requestor,
                               CurrentTime);
        m_x->flush(m_display);
        bool answered = false;
        while (!answered) {
            if (!next_event(event, until))
                return std::nullopt;
            // Property changes on our window arrive here too and are passed over, among them the
            // one for the owner's first write, which precedes its notification. Checking the
            // target keeps a late UTF-8 answer from passing for the Latin-1 one.
            answered = event.type == SelectionNotify &&
                       event.xselection.selection == selection_atom &&
                       event.xselection.target == target;
        }
        if (event.xselection.property == None)
            continue; // not in this form

        std::string bytes;
        bool incremental = false;
        Atom type = None;
        // Reads the property and deletes it, which also asks an INCR
        // owner for the next piece; false when it is empty.
        auto take = [&]() {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // Xlib counts the length in units of four bytes, and the added unit covers the
            // remainder of the division. With 10 bytes left this asks for 10 / 4 + 1 = 3 units, or
            // 12 bytes, and the surplus is cut off below.
            long const room = static_cast<long>((max_bytes - bytes.size()) / 4 + 1);
            if (m_x->get_window_property(m_display, m_requestor, property, 0, room, True,
                                         AnyPropertyType, &type, &format, &items, &after,
                                         &data) != Success)
                return false;
            // The item count equals the byte count only in format 8. Values in another format,
            // such as an INCR announcement, count as holding no text.
            std::size_t const size = format == 8 ? items : 0;
            if (type != incr && data && size > 0) {
                std::size_t const kept = std::min(size, max_bytes - bytes.size());
                if (target == utf8)
                    bytes.append(reinterpret_cast<const char*>(data), kept);
                else
                    bytes += latin1_to_utf8(data, kept);
            }
            if (data)
                m_x->free(data);
            // The announcement carries no text but still counts as taken, since its deletion is
            // what starts the transfer.
            return type == incr || size > 0;
        };
        take();
        // Remembered separately because each later take overwrites type with the type of the piece
        // it read.
        incremental = type == incr;
        while (incremental && bytes.size() < max_bytes) {
            // Running out of time in the middle of a transfer discards the pieces gathered so far,
            // so a caller does not get half a text as if it were whole.
            if (!next_event(event, until))
                return std::nullopt;
            // Our own deletions raise PropertyNotify as well, with state PropertyDelete. Reading
            // on one of those could find no property and be mistaken for the end of the transfer.
            if (event.type != PropertyNotify || event.xproperty.atom != property ||
                event.xproperty.state != PropertyNewValue)
                continue;
            if (!take())
                break; // the empty piece that ends the transfer
        }
        m_x->flush(m_display);
        return bytes;
    }
    return std::string();
}

} // namespace ui

#endif
