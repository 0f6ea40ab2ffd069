/*
 * Starts a private Xvfb server for tests, and runs X tools to set up its resources and to read
 * windows back. start() launches the server, waits on a pipe for its display number and hands the
 * process to an XvfbServer object, whose destructor ends it. The commands share spawn(), which
 * returns a pid that the caller must wait for.
 */
#include "XvfbServer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ui::test {

namespace {

// Runs `arguments` with standard error silenced and standard output sent to
// `output_fd` (silenced too when it is -1); its pid, or -1.
pid_t spawn(std::vector<std::string> arguments, int keep_fd, int close_fd, int output_fd = -1) {
    // These pointers lead into the by-value argument strings, which live until the spawn call has
    // returned.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (close_fd >= 0)
        posix_spawn_file_actions_addclose(&actions, close_fd);
    (void)keep_fd; // inherited: it is opened without close-on-exec
    pid_t pid = -1;
    // Failure comes back as a nonzero return value. The child inherits the environment, so tools
    // run without -display follow DISPLAY.
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

bool run_to_success(std::vector<std::string> arguments) {
    pid_t pid = spawn(std::move(arguments), -1, -1);
    if (pid < 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::optional<std::string> capture_output(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_t pid = spawn(std::move(arguments), -1, fds[0], fds[1]);
    // The parent must drop its write end, or the read below would never see the end of the output.
    close(fds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // The pipe is drained before waiting: a child with more output than the pipe holds would
    // otherwise block, and so would waitpid.
    while (pid >= 0 &&
           ((got = read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))) {
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (pid < 0)
        return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

namespace {

void stop(pid_t pid) {
    // This also covers moved-from servers. kill() with -1 or 0 would signal many processes, not
    // one.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::optional<XvfbServer> XvfbServer::start(const std::string& resources) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // With -displayfd the server picks a free display itself. -noreset keeps it from resetting
    // when its last client leaves, which would discard the resources xprop sets below.
    pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", "-noreset"},
                      fds[1], fds[0]);
    // If Xvfb exits early, the read now gets end of file and the loop stops.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    // Xvfb writes its display number and a newline once it accepts clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline. The ten seconds apply
    // to each wait, not to the whole loop.
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
        char buffer[16];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        stop(pid);
        return std::nullopt;
    }
    std::string display = ":";
    // "99\n" becomes ":99".
    display += number.substr(0, number.find('\n'));
    // From here the object owns the process, so the failure return below stops it too.
    XvfbServer server(pid, display);
    if (!resources.empty() &&
        !run_to_success({"xprop", "-display", server.display(), "-root", "-f", "RESOURCE_MANAGER",
                         "8s", "-set", "RESOURCE_MANAGER", resources}))
        return std::nullopt;
    return server;
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept
    : m_pid(other.m_pid), m_display(std::move(other.m_display)) {
    // Without this, destroying the moved-from object would stop the server the new one holds.
    other.m_pid = -1;
}

XvfbServer::~XvfbServer() {
    stop(m_pid);
}

namespace {

std::optional<std::string> x11_window_id(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The subsystem is checked before the x11 member is read, as it shares a union with those of
    // other systems.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return std::to_string(info.info.x11.window);
}

} // namespace

std::optional<std::string> x11_window_properties(SDL_Window* window) {
    auto id = x11_window_id(window);
    if (!id)
        return std::nullopt;
    return capture_output(
        {"xprop", "-id", *id, "_MOTIF_WM_HINTS", "_NET_WM_ICON", "WM_NORMAL_HINTS"});
}

std::optional<std::string> x11_window_pixels(SDL_Window* window) {
    auto id = x11_window_id(window);
    if (!id)
        return std::nullopt;
    return capture_output({"import", "-silent", "-window", *id, "-depth", "8", "rgb:-"});
}

} // namespace ui::test
