#!/bin/sh
# What any window of the game's kind costs here, for the game's own figures
# to stand beside: window_floor (a bare SDL window of the game's size that
# shows a box of BOX pixels a side at each of 20 wakes a second, and where
# the pointer moves) under a private Xvfb, measured as rest_cpu.sh and
# play_cpu.sh measure the game: its CPU over TIME seconds at rest, then
# with the pointer moving 60 times a second along play_cpu.sh's path, and
# its peak resident memory.
#   bench/window/floor.sh BUILD_DIR [TIME [BOX]]
set -eu
build=${1:?usage: floor.sh BUILD_DIR [TIME [BOX]]}
seconds=${2:-10}
program="$build/bin/window_floor"
program_args=${3:-40}
. "$(dirname "$0")/game_under_xvfb.sh"
sleep 1
before=$(cpu_us_of)
start=$(date +%s%N)
sleep "$seconds"
end=$(date +%s%N)
after=$(cpu_us_of)
elapsed_ms=$(( (end - start) / 1000000 ))
used_us=$(( after - before ))
echo "a bare window at rest, $elapsed_ms ms: $(( used_us / 1000 )) ms of CPU ($(share_of "$used_us" "$elapsed_ms"))"
before=$(cpu_us_of)
start=$(date +%s%N)
move_pointer "$seconds"
end=$(date +%s%N)
after=$(cpu_us_of)
elapsed_ms=$(( (end - start) / 1000000 ))
used_us=$(( after - before ))
echo "a bare window, pointer moving, $elapsed_ms ms: $(( used_us / 1000 )) ms of CPU ($(share_of "$used_us" "$elapsed_ms"))"
echo "peak resident memory of the bare window: $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$game/status")"
