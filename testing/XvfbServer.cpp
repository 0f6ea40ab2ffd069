/*
 * Starts Xvfb as a child and learns its display number through a pipe, so the server itself picks
 * a free display. The resulting object owns the child: its destructor ends it, and moving passes
 * that duty on.
 */
#include "testing/XvfbServer.h"

#include "testing/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace support {

using namespace std::chrono_literals;

std::optional<XvfbServer> XvfbServer::start(const std::string& resources,
                                            const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    // Only the write end is left inheritable, for Xvfb to report through.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_t const pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"},
                            {}, -1, {}, {}, fds[0]);
    // With our copy closed, an Xvfb that dies early ends the read below instead of leaving it to
    // time out.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    // Xvfb writes its display number and a newline once it takes clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // The number may come in pieces; each wait lasts up to ten seconds.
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
    // From here `server` owns the child, so a failure to set the resources also ends it.
    XvfbServer server(pid, ":" + number.substr(0, number.find('\n')));
    if (!resources.empty() && !server.set_resources(resources))
        return std::nullopt;
    return server;
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_display(std::move(other.m_display)) {}

XvfbServer::~XvfbServer() {
    // Ended politely, Xvfb removes its lock file and socket.
    terminate(m_pid, 5s);
}

void XvfbServer::kill_abruptly() {
    // Forgetting the pid makes a second call do nothing.
    if (m_pid > 0)
        stop(std::exchange(m_pid, -1));
}

bool XvfbServer::set_resources(const std::string& resources) const {
    return run({"xprop", "-display", m_display, "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                "RESOURCE_MANAGER", resources})
               .status == 0;
}

} // namespace support
