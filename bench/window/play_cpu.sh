#!/bin/sh
# What the game costs the machine while it is played: under a private
# Xvfb, starts the game, clicks through the start screen, asks for 100
# plates and then moves the pointer about 60 times a second for TIME
# seconds (default 10), the crosshair following it, while the plates fly.
# Reports the CPU the game used over that time (the scheduler's count, from
# /proc/PID/task/*/schedstat) as a share of one core, and its peak
# resident memory.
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

cpu_while "the game played, the pointer moving" move_pointer "$seconds"
[ -n "${SHOT:-}" ] && import -window "$id" "$SHOT" 2>/dev/null || true
echo "peak resident memory of the game: $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$game/status")"
