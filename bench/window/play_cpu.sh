#!/bin/sh
# What the game costs the machine while it is played: under a private
# Xvfb, starts the game, clicks through the start screen, asks for 100
# plates and then moves the pointer about 60 times a second for TIME
# seconds (default 10), the crosshair following it, while the plates fly.
# Reports the CPU the game used over that time (user + system, from
# /proc/PID/stat) as a share of one core, and its peak resident memory.
#
#   bench/window/play_cpu.sh BUILD_DIR [TIME]
#
# With SHOT=FILE.png in the environment it also saves the window as it was
# at the end, to see that the game was being played.
set -eu
build=${1:?usage: play_cpu.sh BUILD_DIR [TIME]}
seconds=${2:-10}
. "$(dirname "$0")/game_under_xvfb.sh"
# The title runs about four seconds; then the start button, the field,
# the count and the confirm button (window pixels of the 398 x 398 view).
sleep 4.5
xdotool mousemove --window "$id" 271 287 click 1
sleep 0.3
xdotool mousemove --window "$id" 182 156 click 1 type 100
xdotool mousemove --window "$id" 321 236 click 1
sleep 0.3

before=$(cpu_of)
start=$(date +%s%N)
moves=$((seconds * 60))
WINDOW_ID=$id
export WINDOW_ID
# One xdotool call for all the moves: a path around the sky.
path=$(awk -v n="$moves" 'BEGIN {
    for (i = 0; i < n; i++) {
        x = int(199 + 150 * cos(i / 40.0)); y = int(170 + 90 * sin(i / 25.0));
        printf "mousemove --window %s %d %d sleep 0.016 ", ENVIRON["WINDOW_ID"], x, y
    }
}')
# shellcheck disable=SC2086
xdotool $path
end=$(date +%s%N)
after=$(cpu_of)
[ -n "${SHOT:-}" ] && import -window "$id" "$SHOT" 2>/dev/null || true
rss=$(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$game/status")
elapsed_ms=$(( (end - start) / 1000000 ))
used_ms=$(( (after - before) * 1000 / hz ))
echo "playing with the pointer moving, $elapsed_ms ms: the game used $used_ms ms of CPU ($(( used_ms * 1000 / elapsed_ms / 10 )).$(( used_ms * 1000 / elapsed_ms % 10 )) per cent of one core)"
echo "peak resident memory of the game: $rss"
