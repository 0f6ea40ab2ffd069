#!/bin/sh
# The CPU the game uses resting on its start screen, where only the start
# button's arrow moves: under a private Xvfb the game is started, left to
# reach the start screen, and its CPU (the scheduler's count) taken over
# TIME seconds (default 10) without any input, then its peak resident
# memory. floor.sh measures a bare window the same way.
#   bench/window/rest_cpu.sh BUILD_DIR [TIME]
set -eu
build=${1:?usage: rest_cpu.sh BUILD_DIR [TIME]}
seconds=${2:-10}
. "$(dirname "$0")/game_under_xvfb.sh"
# The title runs to frame 76 (3.8 s at 20 frames a second).
sleep 5
cpu_while "the game resting on the start screen" sleep "$seconds"
echo "peak resident memory of the game: $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$game/status")"
