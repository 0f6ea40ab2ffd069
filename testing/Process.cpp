/*
 * Starts child programs through posix_spawnp, waits for them and folds their wait status into one
 * number. spawn() is the common way in: run() reads the child's output from a pipe until it ends,
 * while a Process leaves the output in files and is polled. A child may be reaped only once,
 * because its pid can then be reused, so a Process stores the status when it reaps and its
 * destructor signals only when none is stored.
 */
#include "testing/Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace support {

namespace {

using namespace std::chrono_literals;

// Inherited entries named in `changes` are dropped first and the non-empty changes appended, so no
// changed name appears twice: {A: "", B: "2"} removes A and leaves a single B=2.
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

// Death by SIGKILL (9) gives 137, as a shell reports it. The -1 is for a status that is neither an
// exit nor a signal.
int decode_status(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

pid_t spawn(const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& changes, int out_fd,
            const std::string& out_path, const std::string& err_path, int close_fd) {
    // The spawn call wants mutable char pointers, so the strings are copied. The copies must stay
    // alive and unresized until it returns, as argv and envp point into them. The first argument
    // names the program and must be present.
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input meets the end of file at once instead of waiting on a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1,
                                         out_path.empty() ? "/dev/null" : out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.empty() ? "/dev/null" : err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (close_fd >= 0)
        posix_spawn_file_actions_addclose(&actions, close_fd);
    pid_t pid = -1;
    // The error comes back as the return value, not through errno.
    int const failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

void stop(pid_t pid) {
    // kill() takes 0 as the caller's own process group and -1 as every process it may signal, so
    // such a pid must not get through.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // A signal arriving here must not end the wait, or the child would stay a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void terminate(pid_t pid, std::chrono::milliseconds grace) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    auto const deadline = Clock::now() + grace;
    int status = 0;
    for (;;) {
        pid_t const done = waitpid(pid, &status, WNOHANG);
        // An error other than EINTR, such as ECHILD for a child already reaped, leaves nothing to
        // wait for.
        if (done == pid || (done < 0 && errno != EINTR))
            return;
        if (Clock::now() >= deadline)
            return stop(pid);
        std::this_thread::sleep_for(10ms);
    }
}

std::optional<Process> Process::start(const std::vector<std::string>& arguments,
                                      const std::map<std::string, std::string>& environment,
                                      const std::string& log_prefix) {
    pid_t const pid = spawn(arguments, environment, -1, log_prefix + ".out", log_prefix + ".err");
    if (pid < 0)
        return std::nullopt;
    return Process(pid, log_prefix);
}

// The source is left with pid -1, which stop() ignores, so only the new object ends the child.
Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_status(other.m_status),
      m_log_prefix(std::move(other.m_log_prefix)) {}

Process::~Process() {
    if (!m_status)
        stop(m_pid);
}

std::optional<int> Process::wait_for_exit(std::chrono::milliseconds timeout) {
    if (m_status || m_pid < 0)
        return m_status;
    auto const deadline = Clock::now() + timeout;
    // The child is polled at least once, even with a timeout of zero.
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

RunResult run(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment) {
    RunResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_t const pid = spawn(arguments, environment, fds[1], {}, {}, fds[0]);
    // The parent's copy of the write end must go, or read() would never report the end of the
    // output.
    close(fds[1]);
    char buffer[4096];
    ssize_t got = 0;
    // Output is drained before the wait: a child that fills the pipe blocks until someone reads,
    // and would never exit. Zero bytes end the loop; an interrupted read is retried.
    while (pid >= 0 &&
           ((got = read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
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

} // namespace support
