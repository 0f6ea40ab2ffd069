// first_frame: the wall time of the headless runner from its start to its
// exit after writing one picture, timed from its fork to its exit with no
// shell in between (two `date` processes around a pipeline cost several
// milliseconds of their own). The runner reads COMMAND from its standard
// input. Prints the median and the fastest of RUNS runs.
//
//   first_frame RUNS COMMAND RUNNER [ARGUMENT...]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

// One run: the runner's standard input a pipe holding `command`, its output
// thrown away. A negative time when it could not be started or failed.
double run_once(const char* command, char** runner) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return -1;
    auto const start = std::chrono::steady_clock::now();
    pid_t const child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        dup2(pipe_ends[0], 0);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        int const null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(runner[0], runner);
        _exit(127);
    }
    close(pipe_ends[0]);
    std::size_t const length = std::strlen(command);
    bool const written = write(pipe_ends[1], command, length) == static_cast<ssize_t>(length) &&
                         write(pipe_ends[1], "\n", 1) == 1;
    close(pipe_ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    auto const end = std::chrono::steady_clock::now();
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: first_frame RUNS COMMAND RUNNER [ARGUMENT...]\n");
        return 2;
    }
    int const runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "first_frame: RUNS must be at least 1\n");
        return 2;
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double const ms = run_once(argv[2], argv + 3);
        if (ms < 0) {
            std::fprintf(stderr, "first_frame: run %d: the runner failed\n", i);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to first frame (headless, 400x400): median %.1f ms of %d runs, "
                "fastest %.1f ms\n",
                times[times.size() / 2], runs, times.front());
    return 0;
}
