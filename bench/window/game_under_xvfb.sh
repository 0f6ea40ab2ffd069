# Sourced by the window benchmarks: starts a private Xvfb and the game of
# build directory $build on it (or $program with $program_args), waits for
# its window, and leaves $game (its pid), $id (its window), cpu_us_of
# (the CPU its threads have used so far, in microseconds, from
# /proc/PID/task/*/schedstat: the scheduler's own count, finer than the
# clock ticks of /proc/PID/stat), cpu_while and move_pointer behind.
# Both end with the calling script.
display=:$((50 + $$ % 40))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
trap 'kill $game $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY="$display"
program=${program:-"$build/bin/davizo"}
# shellcheck disable=SC2086
"$program" ${program_args:-} >/dev/null 2>&1 &
game=$!
id=""
while [ -z "$id" ]; do
    id=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1 || true)
done
cpu_us_of() { cat "/proc/$game"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns / 1000}'; }
# Runs COMMAND and prints "WHAT, N ms: M ms of CPU (S per cent of one
# core)" for the CPU the program used meanwhile.
#   cpu_while WHAT COMMAND...
cpu_while() {
    what=$1
    shift
    before=$(cpu_us_of)
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    after=$(cpu_us_of)
    awk -v what="$what" -v used="$((after - before))" -v elapsed="$(((end - start) / 1000000))" \
        'BEGIN {printf "%s, %d ms: %d ms of CPU (%.2f per cent of one core)\n", what, elapsed, used / 1000, used / elapsed / 10}'
}
# Moves the pointer about 60 times a second for SECONDS seconds along a
# path around the sky, in one xdotool call.
move_pointer() {
    WINDOW_ID=$id
    export WINDOW_ID
    path=$(awk -v n="$(($1 * 60))" 'BEGIN {
        for (i = 0; i < n; i++) {
            x = int(199 + 150 * cos(i / 40.0)); y = int(170 + 90 * sin(i / 25.0));
            printf "mousemove --window %s %d %d sleep 0.016 ", ENVIRON["WINDOW_ID"], x, y
        }
    }')
    # shellcheck disable=SC2086
    xdotool $path
}
