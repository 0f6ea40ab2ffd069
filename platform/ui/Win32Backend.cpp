#include "platform/ui/Win32Backend.h"

#include "platform/ui/MainIcon.h"
#include "platform/ui/StartFailure.h"
#include "platform/ui/Win32Input.h"
#include "platform/ui/Win32Text.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

constexpr const wchar_t* kWindowClass = L"davizo.TForm";
constexpr int kDefaultDpi = 96;
// BorderStyle bsSingle with BorderIcons [biSystemMenu]: caption, system
// menu with its close box, a thin fixed border.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_WINDOWEDGE;
// The WM_TIMER that runs the window system's rounds inside the system's loops.
constexpr UINT_PTR kSystemLoopTimer = 1;
// With no timer set, a round still comes this often, for a close asked
// for meanwhile.
constexpr Duration kIdleRound = std::chrono::milliseconds(50);

// WM_NCCREATE carries the pointer given to CreateWindowExW, which is stored in the window so that
// later messages find their backend.
LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // m_window is set only after CreateWindowExW returns and is cleared before DestroyWindow, so
    // messages sent during creation and destruction end here and never reach handle_message().
    if (!backend || backend->native_window() != window)
        return DefWindowProcW(window, message, wparam, lparam);
    return static_cast<LRESULT>(backend->handle_message(message, wparam, lparam));
}

// The DPI functions of newer systems, looked up so the program still starts
// where they are missing (then the system DPI, or 96, applies).
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Null when the system has no such function, so each caller tests the result and keeps an older
// way to go on. The caller's type must match the real signature, as the cast checks nothing.
template <typename Function> Function user32_function(const char* name) {
    HMODULE const user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// The DPI of the window's monitor where the system can tell it, else that of the screen. A null
// window asks for the screen's directly, which open() does before it has a window. The result is
// always above zero.
int dpi_of(HWND window) {
    static auto const for_window = user32_function<DpiForWindow>("GetDpiForWindow");
    if (for_window && window) {
        if (UINT const dpi = for_window(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    HDC const screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kDefaultDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

// The outer rectangle around a client area of this size in device pixels. Its left and top are
// usually negative, since the client area starts at 0, 0, so callers take right - left and bottom
// - top as the outer size.
RECT frame_for_client(int width, int height, int dpi) {
    RECT rect{0, 0, width, height};
    static auto const adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&rect, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, kStyle, FALSE, kExStyle);
    return rect;
}

// Builds an icon the caller must destroy, or returns null when the image is empty or invalid or a
// system call fails.
HICON icon_from_image(const Image& image, int size) {
    if (image.pixels.empty() || check_image(image).is_error())
        return nullptr;
    // A 32-bit top-down DIB with alpha, scaled by the system when the size differs.
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.size.width;
    // The negative height puts the top row first, so the loop below can write the pixels in
    // reading order. At 32 bits a pixel the rows need no padding.
    header.bV5Height = -image.size.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC const screen = GetDC(nullptr);
    HBITMAP const colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                            DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x) {
            // Alpha goes to the top byte, as the masks above say: opaque red (255, 0, 0, 255)
            // becomes 0xFFFF0000.
            Rgba const c = image.at(x, y);
            *out++ = static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
                     static_cast<std::uint32_t>(c.g) << 8 | c.b;
        }
    HBITMAP const mask = CreateBitmap(image.size.width, image.size.height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are released here whether or not it
    // succeeded.
    DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    // LR_COPYDELETEORG deletes the unscaled icon once the copy is made, which leaves one handle to
    // own.
    if (icon && size != image.size.width)
        icon = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, size, size, LR_COPYDELETEORG));
    return icon;
}

} // namespace

Win32Backend::Win32Backend() : m_start(std::chrono::steady_clock::now()) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The program's icon for the class too, so the task bar and the task
    // switcher show it (nothing where the executable has no "MAINICON").
    window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
    window_class.lpszClassName = kWindowClass;
    // Registering twice (a second backend in one process) fails harmlessly.
    RegisterClassExW(&window_class);
}

Win32Backend::~Win32Backend() {
    close();
}

// Time since construction on the steady clock, so a change of the system's date or time does not
// disturb deadlines computed from it.
Timestamp Win32Backend::now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - m_start);
}

base::Status Win32Backend::open(const TopLevelDescription& description) {
    if (m_window)
        return base::Error{"the window is already open", 0};
    m_description = description;
    std::wstring const caption = to_wide(description.caption);
    // Made at the system DPI first; once the window exists its monitor's DPI
    // is known and place_frame() sizes it for that.
    int const dpi = dpi_of(nullptr);
    RECT const frame = frame_for_client(description.client_size.width * dpi / kDefaultDpi,
                                        description.client_size.height * dpi / kDefaultDpi, dpi);
    m_window = CreateWindowExW(
        kExStyle, kWindowClass, caption.c_str(), kStyle, MulDiv(description.left, dpi, kDefaultDpi),
        MulDiv(description.top, dpi, kDefaultDpi), frame.right - frame.left,
        frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window)
        return base::Error{refused_window_reason(last_error_text()), 0};
    m_scale = static_cast<double>(dpi_of(m_window)) / kDefaultDpi;
    place_frame();
    apply_icon();
    return {};
}

// Applies a changed description to the open window; without a window nothing is stored. The whole
// client area is invalidated because the background colour may have changed too.
void Win32Backend::update(const TopLevelDescription& description) {
    if (!m_window)
        return;
    m_description = description;
    SetWindowTextW(m_window, to_wide(description.caption).c_str());
    place_frame();
    apply_icon();
    InvalidateRect(m_window, nullptr, FALSE);
}

void Win32Backend::place_frame() {
    // Turns the scale back into a whole DPI: 1.25 * 96 = 120. Rounding keeps a tiny floating-point
    // error from losing one.
    int const dpi = static_cast<int>(std::lround(m_scale * kDefaultDpi));
    RECT const frame = frame_for_client(
        static_cast<int>(std::lround(m_description.client_size.width * m_scale)),
        static_cast<int>(std::lround(m_description.client_size.height * m_scale)), dpi);
    SetWindowPos(m_window, nullptr, MulDiv(m_description.left, dpi, kDefaultDpi),
                 MulDiv(m_description.top, dpi, kDefaultDpi), frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32Backend::set_fullscreen(bool on) {
    if (!m_window)
        return false;
    if (on) {
        // A frameless popup over the whole monitor the window is on.
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &info))
            return false;
        SetWindowLongW(m_window, GWL_STYLE,
                       static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE));
        SetWindowLongW(m_window, GWL_EXSTYLE, 0);
        RECT const& screen = info.rcMonitor;
        SetWindowPos(m_window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    } else {
        SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG>(kStyle | WS_VISIBLE));
        SetWindowLongW(m_window, GWL_EXSTYLE, static_cast<LONG>(kExStyle));
        SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        place_frame();
    }
    InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

Size Win32Backend::window_pixels() const {
    RECT client{};
    if (!m_window || !GetClientRect(m_window, &client))
        return {};
    return {client.right - client.left, client.bottom - client.top};
}

// Gives the window its large and small icon. Icons made by icon_from_image() on an earlier call
// are destroyed first, so repeated updates do not pile up handles.
void Win32Backend::apply_icon() {
    if (m_icons_owned) {
        DestroyIcon(m_big_icon);
        DestroyIcon(m_small_icon);
    }
    HINSTANCE const instance = GetModuleHandleW(nullptr);
    int const big = GetSystemMetrics(SM_CXICON);
    int const small_size = GetSystemMetrics(SM_CXSMICON);
    m_icons_owned = false;
    m_big_icon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, big, big, 0));
    m_small_icon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, small_size, small_size, 0));
    // The resource is used only when both sizes load; otherwise both icons come from the
    // description's image, and m_icons_owned records that they have to be destroyed.
    if (!m_big_icon || !m_small_icon) {
        m_icons_owned = true;
        m_big_icon = icon_from_image(m_description.icon, big);
        m_small_icon = icon_from_image(m_description.icon, small_size);
    }
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_big_icon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_small_icon));
}

void Win32Backend::show() {
    if (!m_window)
        return;
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
    SetFocus(m_window);
    UpdateWindow(m_window);
}

void Win32Backend::close() {
    if (m_window && m_system_loops > 0) {
        // Closed from inside the system's loop: the menu and the drag end
        // with the window, so the loop hands back to the program's.
        EndMenu();
        ReleaseCapture();
        m_system_loops = 0;
    }
    if (m_window) {
        HWND const window = m_window;
        m_window = nullptr; // nothing the destruction sends is delivered
        DestroyWindow(window);
    }
    if (m_icons_owned) {
        DestroyIcon(m_big_icon);
        DestroyIcon(m_small_icon);
    }
    m_big_icon = m_small_icon = nullptr;
    m_icons_owned = false;
    m_bitmap.clear();
    m_bitmap_size = {};
    m_events.clear();
}

std::optional<Event> Win32Backend::take() {
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void Win32Backend::pump() {
    MSG message;
    // Stop once the procedure has queued something: the window system
    // handles it before the next message is taken.
    while (m_events.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT belongs to no window, so the procedure would never see it; it is reported as a
        // close request instead.
        if (message.message == WM_QUIT) {
            m_events.push_back(Close{});
            break;
        }
        // Posts the WM_CHAR for a key press, which a later turn of the loop takes; without it no
        // text would arrive.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::optional<Event> Win32Backend::poll_event() {
    // Inside the system's loop its messages are its own: only what the
    // procedure queued is taken.
    if (m_events.empty() && m_system_loops == 0)
        pump();
    return take();
}

// Sleeps at most once. The result can be empty before the time is up, when the messages that ended
// the wait gave no event, so the caller has to look at the clock again.
std::optional<Event> Win32Backend::wait_event(std::optional<Duration> timeout) {
    if (m_events.empty()) {
        DWORD milliseconds = INFINITE;
        if (timeout) {
            // Round up: waking a fraction of a millisecond early would only
            // come back for a zero wait and spin.
            auto const rounded = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
            // 1.2 ms waits 2 ms and a negative timeout does not wait. The upper bound stays one
            // below INFINITE, so that a very long timeout still ends.
            milliseconds = static_cast<DWORD>(std::clamp<long long>(rounded, 0, INFINITE - 1));
        }
        // MWMO_INPUTAVAILABLE also ends the wait for input that was already in the queue. pump()
        // stops at the first event and can leave messages behind, and without the flag the wait
        // could sleep over them.
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        pump();
    }
    return take();
}

void Win32Backend::enter_system_loop() {
    if (m_system_loops++ == 0)
        arm_system_loop_timer(Duration::zero());
}

void Win32Backend::leave_system_loop() {
    if (m_system_loops == 0)
        return;
    if (--m_system_loops == 0 && m_window)
        KillTimer(m_window, kSystemLoopTimer);
}

void Win32Backend::run_modal_round() {
    // Never within a round: a message box it shows runs a loop too.
    if (m_system_loops == 0 || m_in_modal_round || !m_modal_round)
        return;
    m_in_modal_round = true;
    std::optional<Duration> const next = m_modal_round();
    m_in_modal_round = false;
    // The round may have closed the window, and the loop with it.
    if (m_window && m_system_loops > 0)
        arm_system_loop_timer(next.value_or(kIdleRound));
}

void Win32Backend::arm_system_loop_timer(Duration delay) {
    // The deadline itself, not a period: each round sets the next, so the
    // window system's drift-free schedule holds and nothing is made up in bursts.
    auto const rounded = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    auto const milliseconds =
        static_cast<UINT>(std::clamp<long long>(rounded, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    SetTimer(m_window, kSystemLoopTimer, milliseconds, nullptr);
}

// The caller guarantees that `area` lies inside both the bitmap and the source, as nothing is
// checked here. Both offsets are counted in whole pixels: the source's from its own corner, the
// bitmap's from the top left of the frame.
void Win32Backend::keep(ImageView source, int x, int y, Rect area) {
    for (int row = area.y; row < area.bottom(); ++row) {
        const std::uint8_t* in =
            source.pixels +
            (static_cast<std::size_t>(row - y) * source.size.width + (area.x - x)) * 4;
        std::uint32_t* out =
            m_bitmap.data() + static_cast<std::size_t>(row) * m_bitmap_size.width + area.x;
        // Red and blue change places against the source's byte order: the bytes 10, 20, 30 become
        // 0x00102030. The source's alpha is dropped, and the top byte stays zero, which BI_RGB
        // ignores.
        for (int i = 0; i < area.width; ++i, in += 4)
            *out++ = static_cast<std::uint32_t>(in[0]) << 16 |
                     static_cast<std::uint32_t>(in[1]) << 8 | in[2];
    }
}

bool Win32Backend::show(ImageView image, int x, int y, Rect area, Layer layer) {
    if (!m_window)
        return false;
    if (layer == Layer::Frame) {
        m_bitmap_size = image.size;
        m_bitmap.assign(static_cast<std::size_t>(image.size.width) * image.size.height, 0);
        keep(image, x, y, area);
        InvalidateRect(m_window, nullptr, FALSE);
    } else {
        // Only over the frame the bitmap holds.
        Rect const kept{0, 0, m_bitmap_size.width, m_bitmap_size.height};
        if (m_bitmap.empty() || intersect(area, kept) != area)
            return false;
        keep(image, x, y, area);
        RECT const dirty{area.x, area.y, area.right(), area.bottom()};
        InvalidateRect(m_window, &dirty, FALSE);
    }
    UpdateWindow(m_window);
    return true;
}

// BeginPaint and EndPaint also mark the area as painted; without them Windows would keep sending
// WM_PAINT.
void Win32Backend::paint() {
    PAINTSTRUCT paint;
    HDC const dc = BeginPaint(m_window, &paint);
    if (!dc)
        return;
    RECT client;
    GetClientRect(m_window, &client);
    // What the frame does not reach shows the window's background.
    Rgba const background = m_description.background;
    HBRUSH const brush = CreateSolidBrush(RGB(background.r, background.g, background.b));
    // The two strips do not overlap each other or the bitmap, so no pixel is drawn twice. With an
    // 800 x 600 bitmap in a 1000 x 700 client area, `right` spans x 800 to 1000 at full height and
    // `below` spans y 600 to 700 up to x 800. Without a bitmap `right` is the whole client area.
    RECT const right{m_bitmap_size.width, 0, client.right, client.bottom};
    RECT const below{0, m_bitmap_size.height, m_bitmap_size.width, client.bottom};
    if (right.right > right.left)
        FillRect(dc, &right, brush);
    if (below.bottom > below.top)
        FillRect(dc, &below, brush);
    DeleteObject(brush);
    if (!m_bitmap.empty()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_bitmap_size.width;
        info.bmiHeader.biHeight = -m_bitmap_size.height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The bitmap is at device resolution: copied one to one, only the
        // part the system asks to be painted.
        RECT const& area = paint.rcPaint;
        // Cuts the area to the bitmap: from 700 to 900 over a bitmap 800 wide leaves 100. An area
        // wholly beyond it gives zero or less, and nothing is copied.
        int const width = std::min<int>(area.right, m_bitmap_size.width) - area.left;
        int const height = std::min<int>(area.bottom, m_bitmap_size.height) - area.top;
        if (width > 0 && height > 0)
            StretchDIBits(dc, area.left, area.top, width, height, area.left,
                          m_bitmap_size.height - area.top - height, width, height, m_bitmap.data(),
                          &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(m_window, &paint);
}

// Asks the window itself through WM_NCHITTEST, so the caption and border do not count, nor does a
// spot that another window covers.
bool Win32Backend::pointer_over_client() const {
    POINT point;
    if (!m_window || !GetCursorPos(&point) || WindowFromPoint(point) != m_window)
        return false;
    return SendMessageW(m_window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) == HTCLIENT;
}

// WM_SETCURSOR comes only when the mouse moves, so a pointer already over the client area is
// changed here at once. Elsewhere the stored value waits for that message.
void Win32Backend::set_cursor(CursorVisibility visibility) {
    m_cursor = visibility;
    if (pointer_over_client())
        SetCursor(visibility == CursorVisibility::Hidden
                      ? nullptr
                      : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

// Blocks until the user answers. The box runs its own message loop, which still calls
// window_procedure(), so events can gather in m_events meanwhile and are handed out by later
// polls.
void Win32Backend::show_message_box(std::string_view title, std::string_view text) {
    MessageBoxW(m_window, to_wide(text).c_str(), to_wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

long long Win32Backend::handle_message(unsigned message, unsigned long long wparam,
                                       long long lparam) {
    HWND const window = m_window;
    auto const w = static_cast<WPARAM>(wparam);
    auto const l = static_cast<LPARAM>(lparam);
    switch (message) {
    case WM_CLOSE:
        // The window system decides: it closes the window through close().
        m_events.push_back(Close{});
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers the whole client area
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT && m_cursor == CursorVisibility::Hidden) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        if (!m_tracking_leave) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
            m_tracking_leave = TrackMouseEvent(&track) != FALSE;
        }
        break;
    case WM_MOUSELEAVE:
        m_tracking_leave = false;
        break;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A drag that leaves the window still reaches it.
        SetCapture(window);
        break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        if ((w & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0)
            ReleaseCapture();
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        enter_system_loop();
        break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        leave_system_loop();
        break;
    case WM_TIMER:
        if (w != kSystemLoopTimer)
            break;
        run_modal_round();
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI: the suggested frame keeps the
        // window where the user put it; everything is drawn again at the new scale.
        m_scale = static_cast<double>(HIWORD(w)) / kDefaultDpi;
        const RECT* suggested = reinterpret_cast<const RECT*>(l);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        m_events.push_back(Exposed{});
        return 0;
    }
    default:
        break;
    }
    if (auto event = translate_message(message, w, l, m_scale, m_input))
        m_events.push_back(std::move(*event));
    return DefWindowProcW(window, message, w, l);
}

} // namespace ui
