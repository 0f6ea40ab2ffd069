#!/bin/sh
# The CPU the game uses resting on the prompt with its field focused and
# holding a long text, the caret blinking: under a private Xvfb the game
# is started, the field is clicked, the text (BYTES bytes of "12345 678 ",
# default 4 MiB less a little; 2 for a short one) is put on the clipboard
# with xclip and pasted with Ctrl+V PASTES times (default 1), and the CPU
# (the scheduler's count) is taken over TIME seconds (default 10) without
# any input. rest_cpu.sh measures the start screen the same way.
#   bench/window/field_cpu.sh BUILD_DIR [TIME [BYTES [PASTES]]]
set -eu
build=${1:?usage: field_cpu.sh BUILD_DIR [TIME [BYTES [PASTES]]]}
seconds=${2:-10}
bytes=${3:-4194000}
pastes=${4:-1}
. "$(dirname "$0")/game_under_xvfb.sh"
text=$(mktemp)
trap 'kill $game $xvfb 2>/dev/null; kill $copier 2>/dev/null; rm -f "$text"' EXIT
awk -v n="$bytes" 'BEGIN { while (n > 0) { s = substr("12345 678 ", 1, n < 10 ? n : 10); printf "%s", s; n -= length(s) } }' >"$text"
xclip -selection clipboard -i "$text" &
copier=$!
sleep 5
xdotool mousemove --window "$id" 271 287 click 1
sleep 0.5
xdotool mousemove --window "$id" 182 156 click 1
i=0
while [ "$i" -lt "$pastes" ]; do
    xdotool key --window "$id" ctrl+v
    i=$((i + 1))
done
sleep 2
cpu_while "the game resting on the prompt, $bytes bytes pasted $pastes times into the field" sleep "$seconds"
[ -n "${SHOT:-}" ] && import -window "$id" "$SHOT" 2>/dev/null || true
