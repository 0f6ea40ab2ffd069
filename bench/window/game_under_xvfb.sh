# Sourced by the window benchmarks: starts a private Xvfb and the game of
# build directory $build on it, waits for its window, and leaves $game
# (its pid), $id (its window) and cpu_of (its user + system clock ticks
# so far, from /proc/PID/stat) behind. Both end with the calling script.
display=:$((50 + $$ % 40))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
trap 'kill $game $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY="$display"
"$build/bin/davizo" >/dev/null 2>&1 &
game=$!
id=""
while [ -z "$id" ]; do
    id=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1 || true)
done
hz=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$game/stat"; }
