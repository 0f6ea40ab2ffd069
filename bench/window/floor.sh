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
cpu_while "a bare window at rest" sleep "$seconds"
cpu_while "a bare window, the pointer moving" move_pointer "$seconds"
echo "peak resident memory of the bare window: $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$game/status")"
