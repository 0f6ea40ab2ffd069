#!/bin/sh
# Start-up and memory of the game, measured from outside the process.
#
#   bench/startup/startup.sh BUILD_DIR [RUNS]
#
# start-up: wall time from process start to the first frame drawn headless
#   (load and parse the embedded movie, enter frame 1, draw it at 400 x 400
#   and write it as a PNG), the median of RUNS runs (default 21).
# memory: peak resident set of a headless game of 100 plates played to its
#   results with a picture drawn at 400 x 400 every fourth tick (writing
#   every tick's PNG only makes the run longer), from /usr/bin/time -v.
set -eu
build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
runs=${2:-21}
headless="$build/bin/davizo-headless"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Timed by first_frame (built with the benchmarks) from the runner's fork
# to its exit: timing a pipeline with `date` around it counted the shell's
# own processes, several milliseconds.
"$build/bin/first_frame" "$runs" "shot $out/first.png 400 400" "$headless"

# The game: start, 100 plates left to be missed, a shot every fourth
# tick, and the results screen (frame 80) must have been reached.
{
    printf 'tick 75\nclick 372.45 319.5\nclick 250 140\ntext 100\nclick 440.85 249.35\n'
    n=0
    while [ "$n" -lt 1000 ]; do
        echo "tick 4"
        echo "shot $out/tick.png 400 400"
        n=$((n + 1))
    done
    echo "until _root._currentframe == 80 max 1000"
} > "$out/game.txt"
/usr/bin/time -v "$headless" --script "$out/game.txt" >/dev/null 2> "$out/time.txt"
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time.txt")
echo "peak resident memory, headless 100-plate game drawn every fourth tick: $((rss / 1024)) MB ($rss kB)"
