/*
 * Starts programs as child processes with a changed environment and redirected output, and drives
 * a private Xvfb server by Xlib. Process, run and XServer::start go through spawn, which builds
 * the argument and environment arrays and the file redirections. Process and XServer each own a
 * pid: moving hands it over, and the destructor kills and reaps a child that is still owned.
 * XServer also holds an Xlib connection, through which it finds windows, measures them, captures
 * their pixels and asks them to close, while pointer and keyboard input goes through the separate
 * xdotool program.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

using namespace std::chrono_literals;

// An empty value removes the variable instead of setting it to nothing: {"DISPLAY", ""} gives the
// child no DISPLAY at all. Names in `changes` are left out of the inherited copy first, so a
// changed variable appears once.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string const text = *entry;
        std::string const name = text.substr(0, text.find('='));
        if (!changes.contains(name))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            result.push_back(name + "=" + value);
    return result;
}

// Spawns with standard output to `out_fd` (or the file `out_path`), standard
// error to `err_path` (or nowhere); the pid or -1.
pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
            int out_fd, const std::string& out_path, const std::string& err_path, int close_fd = -1) {
    // posix_spawnp wants writable char pointers, hence the copy. argv and envp point into the
    // strings of args and env, so those vectors must stay unchanged until the spawn call returns.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment_with(changes);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child performs these actions in the order they are added, so out_fd becomes its standard
    // output before close_fd is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, out_path.empty() ? "/dev/null" : out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.empty() ? "/dev/null" : err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // For the reading end of a pipe, which belongs to the parent alone.
    if (close_fd >= 0)
        posix_spawn_file_actions_addclose(&actions, close_fd);
    pid_t pid = -1;
    int const failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

// Follows the shell's convention: exit code 2 gives 2, while death by SIGKILL (9) gives 137.
int decode_status(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void stop(pid_t pid) {
    // The guard matters: kill with 0 would signal the caller's own process group, and with -1
    // every process it may signal. A moved-from owner holds -1 and ends here.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the killed child so that no zombie stays; a signal that interrupts the wait only
    // restarts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Windows come and go while the tests look at them; a request about one
// that has just gone is not an error worth ending the test for.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME when that property is absent
// or of another type. The property has 8-bit items, so `count` is its length in bytes.
std::optional<std::string> window_name(Display* display, Window window) {
    Atom const net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom const utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        std::string name(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (type == utf8)
            return name;
    }
    char* fetched = nullptr;
    if (XFetchName(display, window, &fetched) != 0 && fetched != nullptr) {
        std::string name = fetched;
        XFree(fetched);
        return name;
    }
    return std::nullopt;
}

// Walks the tree depth first, a window before its children. One that is not viewable or has
// another name is not collected, but its children are still searched. A window without a name
// compares unequal to any name.
void collect(Display* display, Window window, const std::string& name, std::vector<unsigned long>& found) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
        window_name(display, window) == name)
        found.push_back(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The window can vanish between the two requests; its branch then adds nothing more.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        collect(display, children[i], name, found);
    if (children != nullptr)
        XFree(children);
}

// Moves one colour channel down to bit 0 and stretches it to 0..255. With mask 0xF800 the shift is
// 11 and max is 31, so a field of 31 gives 255 and one of 16 gives 131. An empty mask has no
// lowest bit to find, so it returns early.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long const max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

std::optional<Process> Process::start(const std::vector<std::string>& arguments,
                                      const std::map<std::string, std::string>& environment,
                                      const std::string& log_prefix) {
    pid_t const pid = spawn(arguments, environment, -1, log_prefix + ".out", log_prefix + ".err");
    if (pid < 0)
        return std::nullopt;
    return Process(pid, log_prefix);
}

// The source is left with pid -1, so its destructor does not kill the child that now belongs to
// this object.
Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_status(other.m_status), m_log_prefix(std::move(other.m_log_prefix)) {}

Process::~Process() {
    // A known status means the child is already reaped and its pid may have been given to another
    // process, so it must not be signalled.
    if (!m_status)
        stop(m_pid);
}

// Polls without blocking, at least once even with a zero timeout. The status is kept because a
// child can be reaped only once; later calls return the stored value. Running out of time gives
// nullopt and leaves the child running.
std::optional<int> Process::wait_for_exit(std::chrono::milliseconds timeout) {
    if (m_status || m_pid < 0)
        return m_status;
    auto const deadline = Clock::now() + timeout;
    do {
        int status = 0;
        pid_t const done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_status = decode_status(status);
            return m_status;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

std::string Process::standard_error() const {
    std::ifstream in(m_log_prefix + ".err");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult run(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment) {
    RunResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    // Keeps the reading end out of other programs started later.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_t const pid = spawn(arguments, environment, fds[1], {}, {}, fds[0]);
    // The parent must drop its writing end, or the read below would never see end of file after
    // the child exits.
    close(fds[1]);
    char buffer[4096];
    ssize_t got = 0;
    // Output is drained before waiting for the exit: a child with more output than the pipe holds
    // would otherwise block on writing while the parent blocks on it.
    while (pid >= 0 && ((got = read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    if (pid < 0)
        return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = decode_status(status);
    return result;
}

std::optional<XServer> XServer::start() {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // With -displayfd and no display number Xvfb picks a free display itself, so servers of
    // parallel tests do not collide. The writing end is passed by its number and therefore stays
    // inheritable.
    pid_t const pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"},
                            {}, -1, {}, {}, fds[0]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    // Xvfb writes its display number and a newline once it takes clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline. The ten seconds apply
    // to each wait, not to the whole loop.
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
        char buffer[16];
        ssize_t const got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        stop(pid);
        return std::nullopt;
    }
    std::string const display = ":" + number.substr(0, number.find('\n'));
    // The handler is process-wide. Xlib's default one would end the test process at the first
    // failed request.
    XSetErrorHandler(ignore_x_errors);
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        stop(pid);
        return std::nullopt;
    }
    return XServer(pid, display, connection);
}

XServer::XServer(XServer&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_display(std::move(other.m_display)),
      m_connection(std::exchange(other.m_connection, nullptr)) {}

XServer::~XServer() {
    // The connection closes while the server still runs; Xlib ends the process when it finds its
    // server gone.
    if (m_connection != nullptr)
        XCloseDisplay(m_connection);
    stop(m_pid);
}

// Programs read the root window's RESOURCE_MANAGER when they open the display, so this has to come
// before the game is launched. XSync waits until the server has processed the change.
void XServer::set_resources(const std::string& resources) {
    XChangeProperty(m_connection, DefaultRootWindow(m_connection), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(m_connection, False);
}

std::vector<unsigned long> XServer::windows_named(const std::string& name) {
    std::vector<unsigned long> found;
    XSync(m_connection, False);
    collect(m_connection, DefaultRootWindow(m_connection), name, found);
    return found;
}

std::optional<unsigned long> XServer::wait_for_window(const std::string& name, std::chrono::milliseconds timeout) {
    auto const deadline = Clock::now() + timeout;
    do {
        auto found = windows_named(name);
        if (!found.empty())
            return found.front();
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

std::optional<WindowGeometry> XServer::geometry(unsigned long window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_connection, window, &attributes) == 0)
        return std::nullopt;
    WindowGeometry g;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's origin is translated
    // to the root's coordinates instead.
    XTranslateCoordinates(m_connection, window, DefaultRootWindow(m_connection), 0, 0, &g.x, &g.y, &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

SizeHints XServer::size_hints(unsigned long window) {
    SizeHints result;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(m_connection, window, &hints, &supplied) == 0)
        return result;
    // The fields mean something only when their flag is set.
    if (hints.flags & PMinSize)
        result.min = std::pair{hints.min_width, hints.min_height};
    if (hints.flags & PMaxSize)
        result.max = std::pair{hints.max_width, hints.max_height};
    return result;
}

std::optional<ui::Image> XServer::capture(unsigned long window) {
    auto const g = geometry(window);
    if (!g || g->width <= 0 || g->height <= 0)
        return std::nullopt;
    // The X server refuses an area that is not viewable or reaches off the screen, and the result
    // is then null. A 796-pixel window at 192, 114 ends at 988, 910, inside the 1280x1024 screen.
    XImage* image = XGetImage(m_connection, window, 0, 0, static_cast<unsigned>(g->width),
                              static_cast<unsigned>(g->height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    ui::Image result = ui::Image::filled({g->width, g->height}, ui::Rgba{});
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            unsigned long const pixel = XGetPixel(image, x, y);
            // The channel masks come from the image, so the pixel layout is not assumed. Alpha is
            // set to opaque.
            result.set(x, y,
                       ui::Rgba{static_cast<uint8_t>(channel(pixel, image->red_mask)),
                                static_cast<uint8_t>(channel(pixel, image->green_mask)),
                                static_cast<uint8_t>(channel(pixel, image->blue_mask)), 0xFF});
        }
    XDestroyImage(image);
    return result;
}

// Sends the message a window manager sends for its close box, so the program can end in its own
// way. True means only that the event was sent; whether the program exits is for the caller to
// wait for.
bool XServer::request_close(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status const sent = XSendEvent(m_connection, window, False, NoEventMask, &event);
    // Requests are buffered, and without the flush the event could stay in this process while the
    // caller waits for the exit.
    XFlush(m_connection);
    return sent != 0;
}

// Blocks until xdotool has ended; true means that it exited with 0.
bool XServer::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command, {{"DISPLAY", m_display}}).status == 0;
}

} // namespace e2e
