#include "platform/ui/SdlBackend.h"

#include "platform/ui/DesktopScale.h"
#include "platform/ui/LostDisplay.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SdlEvents.h"
#include "platform/ui/SdlSurfacePixels.h"
#include "platform/ui/StartFailure.h"
#include "platform/ui/X11FrameHints.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

SdlBackend::SdlBackend() : m_start(std::chrono::steady_clock::now()) {}

int SdlBackend::to_window(int logical) const {
    return static_cast<int>(std::lround(logical * m_window_scale));
}

SdlBackend::~SdlBackend() {
    close();
    if (m_video_started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Timestamp SdlBackend::now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - m_start);
}

base::Status SdlBackend::open(const TopLevelDescription& description) {
    if (m_window)
        return base::Error{"the window is already open", 0};
    // A click on the inactive window both activates it and reaches the
    // control, as on the platform this stands in for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!m_video_started) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return base::Error{no_display_reason(display_names_from_environment()), 0};
        // Without a display server SDL settles for a driver that shows
        // nothing; a window no one can see or close is not a window. Such a
        // driver is used only when asked for by name (SDL_VIDEODRIVER).
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return base::Error{no_display_reason(display_names_from_environment()), 0};
        }
        m_video_started = true;
    }
    m_description = description;
    m_window = SDL_CreateWindow(description.caption.c_str(), description.left, description.top,
                                description.client_size.width, description.client_size.height,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
        return base::Error{refused_window_reason(SDL_GetError()), 0};
    // Where the desktop is scaled but SDL does not scale windows (X11), the
    // window is made larger by the desktop's scale and drawn at it.
    m_window_scale = x11_desktop_scale(m_window);
    if (m_window_scale != 1.0)
        SDL_SetWindowSize(m_window, to_window(description.client_size.width),
                          to_window(description.client_size.height));
    SDL_SetWindowResizable(m_window, SDL_FALSE);
    apply_icon(description.icon);
    // The window's surface is the framebuffer SDL shows. Without this SDL
    // would try a GL renderer behind it (and on Linux first a GL test
    // window); a user's SDL_FRAMEBUFFER_ACCELERATION still decides.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!SDL_GetWindowSurface(m_window)) {
        std::string reason =
            refused_window_reason(std::string("no surface to draw into: ") + SDL_GetError());
        close();
        return base::Error{reason, 0};
    }
    apply_fixed_frame_hints(m_window);
    watch_for_lost_display(m_window);
    m_input_wait = X11InputWait(m_window);
    SDL_StartTextInput();
    return {};
}

void SdlBackend::update(const TopLevelDescription& description) {
    if (!m_window)
        return;
    m_description = description;
    SDL_SetWindowTitle(m_window, description.caption.c_str());
    SDL_SetWindowSize(m_window, to_window(description.client_size.width),
                      to_window(description.client_size.height));
    apply_icon(description.icon);
    place_frame();
}

void SdlBackend::apply_icon(const Image& icon) {
    if (!m_window || icon.pixels.empty() || check_image(icon).is_error())
        return;
    // SDL only reads the pixels while setting the icon; the const_cast does not lead to a write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.pixels.data()), icon.size.width, icon.size.height, 32,
        icon.size.width * kBytesPerPixel, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

// The description places the frame's outer edge; SDL places the client
// area, so move by the border the window manager put around it.
void SdlBackend::place_frame() {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = 0;
    SDL_SetWindowPosition(m_window, to_window(m_description.left) + left,
                          to_window(m_description.top) + top);
}

void SdlBackend::show() {
    if (!m_window)
        return;
    SDL_ShowWindow(m_window);
    place_frame();
    SDL_RaiseWindow(m_window);
    // Asking the window manager to activate the window is not enough where
    // there is none (a bare X server); take the keyboard focus directly.
    SDL_SetWindowInputFocus(m_window);
}

void SdlBackend::close() {
    m_input_wait = X11InputWait();
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_shown_surface = nullptr;
}

double SdlBackend::device_scale() const {
    if (!m_window)
        return 1.0;
    int width = 0;
    int height = 0;
    int device_width = 0;
    int device_height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    SDL_GetWindowSizeInPixels(m_window, &device_width, &device_height);
    if (width <= 0 || device_width <= 0)
        return 1.0;
    return static_cast<double>(device_width) * m_window_scale / width;
}

std::optional<Event> SdlBackend::take_queued() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (auto translated = translate_event(event, m_window_scale))
            return translated;
    }
    return std::nullopt;
}

std::optional<Event> SdlBackend::poll_event() {
    // One pump for a round of polls: each pump reads the display
    // connection several times over (on X11 four reads, most finding
    // nothing), and the window system polls until nothing is left. What
    // comes in after the pump is for the next round, or wakes the wait.
    if (!m_pumped) {
        SDL_PumpEvents();
        m_pumped = true;
    }
    auto event = take_queued();
    if (!event)
        m_pumped = false;
    return event;
}

std::optional<Event> SdlBackend::wait_event(std::optional<Duration> timeout) {
    if (m_input_wait.active()) {
        // Not pumped first: the window system waits only after polling
        // found nothing, and what came since is on the connection or in
        // Xlib's queue, both of which the wait sees.
        if (auto queued = take_queued())
            return queued;
        if (!m_input_wait.wait(timeout))
            return std::nullopt;
        // The events of this wake-up, taken by the polls that follow too.
        SDL_PumpEvents();
        m_pumped = true;
        return take_queued();
    }
    SDL_Event event;
    int got = 0;
    if (!timeout) {
        got = SDL_WaitEvent(&event);
    } else {
        // Round up: waking a fraction of a millisecond early would only
        // come back for a zero wait and spin.
        auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
        if (milliseconds < 0)
            milliseconds = 0;
        got = SDL_WaitEventTimeout(&event, milliseconds > INT_MAX ? INT_MAX
                                                                  : static_cast<int>(milliseconds));
    }
    if (!got)
        return std::nullopt;
    return translate_event(event, m_window_scale);
}

bool SdlBackend::show(ImageView image, int x, int y, Rect area, Layer layer) {
    if (!m_window)
        return false;
    // Asked for each time: SDL makes a new surface after the window's size
    // or scale changed, and what it holds then is not the last frame.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || (layer == Layer::Over && surface != m_shown_surface))
        return false;
    Rect const whole{0, 0, surface->w, surface->h};
    Rect const shown = layer == Layer::Frame ? whole : intersect(area, whole);
    if (shown.is_empty())
        return true;
    if (layer == Layer::Frame) {
        // What the frame does not reach (a frame smaller than the window)
        // shows the window's background.
        Rgba background = m_description.background;
        Uint32 fill = SDL_MapRGB(surface->format, background.r, background.g, background.b);
        SDL_Rect right{image.size.width, 0, surface->w - image.size.width, surface->h};
        SDL_Rect below{0, image.size.height, image.size.width, surface->h - image.size.height};
        if (right.w > 0)
            SDL_FillRect(surface, &right, fill);
        if (below.h > 0)
            SDL_FillRect(surface, &below, fill);
    }
    if (!copy_to_surface(surface, image, x, y, intersect(shown, area)))
        return false;
    m_shown_surface = surface;
    SDL_Rect const update{shown.x, shown.y, shown.width, shown.height};
    SDL_UpdateWindowSurfaceRects(m_window, &update, 1);
    return true;
}

bool SdlBackend::set_fullscreen(bool on) {
    if (!m_window)
        return false;
    if (on) {
        // The screen's size, asked of the window manager; where there is
        // none (a bare X server) the window is simply laid over the screen.
        SDL_SetWindowResizable(m_window, SDL_TRUE);
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &screen) == 0) {
            SDL_SetWindowPosition(m_window, screen.x, screen.y);
            SDL_SetWindowSize(m_window, screen.w, screen.h);
        }
        return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowBordered(m_window, SDL_TRUE);
    SDL_SetWindowSize(m_window, to_window(m_description.client_size.width),
                      to_window(m_description.client_size.height));
    SDL_SetWindowResizable(m_window, SDL_FALSE);
    place_frame();
    return true;
}

Size SdlBackend::window_pixels() const {
    if (!m_window)
        return {};
    Size size;
    SDL_GetWindowSizeInPixels(m_window, &size.width, &size.height);
    return size;
}

void SdlBackend::set_cursor(CursorVisibility visibility) {
    SDL_ShowCursor(visibility == CursorVisibility::Hidden ? SDL_DISABLE : SDL_ENABLE);
}

void SdlBackend::show_message_box(std::string_view title, std::string_view text) {
    std::string title_text(title);
    std::string body(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(),
                                 m_window) != 0)
        write_message_to_stderr(title, text);
}

} // namespace ui
