#pragma once

// Programs tests and benchmarks start: run to their end with their output
// captured, or kept running as children with their output in files.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

using Clock = std::chrono::steady_clock;

// A program running as a child of the test; killed if still running when
// the object goes.
class Process {
  public:
    // `environment` entries replace or add to the test's environment; an
    // empty value removes the variable. Standard output and error go to
    // files under `log_prefix` ("<prefix>.out", "<prefix>.err").
    static std::optional<Process> start(const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment,
                                        const std::string& log_prefix);
    Process(Process&& other) noexcept;
    Process& operator=(Process&&) = delete;
    ~Process();

    pid_t pid() const { return m_pid; }
    // The exit status once the program has ended within `timeout` (a
    // signal's death is 128 + the signal); nothing while it still runs.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    std::string standard_error() const;

  private:
    Process(pid_t pid, std::string log_prefix) : m_pid(pid), m_log_prefix(std::move(log_prefix)) {}

    pid_t m_pid = -1;
    std::optional<int> m_status;
    std::string m_log_prefix;
};

// Runs a program to its end; its exit status and standard output.
struct RunResult {
    int status = -1;
    std::string output;
};
RunResult run(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment = {});

// Spawns with standard output to `out_fd` (or the file `out_path`), standard
// error to `err_path` (or nowhere); the pid or -1. `close_fd` is closed in
// the child. Environment changes as for Process::start.
pid_t spawn(const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& changes, int out_fd,
            const std::string& out_path, const std::string& err_path, int close_fd = -1);
// Kills the child `pid` and reaps it.
void stop(pid_t pid);
// Asks the child `pid` to end (SIGTERM), so that it can tidy up after
// itself; kills it if it has not ended within `grace`. Reaps it.
void terminate(pid_t pid, std::chrono::milliseconds grace);

} // namespace support
