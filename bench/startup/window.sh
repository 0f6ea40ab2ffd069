#!/bin/sh
# The window's start-up under a private Xvfb: wall time from launching the
# game to its window being mapped and showing the movie's picture (a pixel
# in the middle of the window no longer the blank window's); the median of
# RUNS runs (default 11). A run that shows no picture within ten seconds
# ends the script with an error.
#
#   bench/startup/window.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: window.sh BUILD_DIR [RUNS]}
runs=${2:-11}
# Xvfb picks a free display and writes its number once it takes clients:
# other benchmarks and tests run their own servers at the same time.
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
waited=0
until [ -s "$ready" ] && grep -q . "$ready"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
done
export DISPLAY=":$(head -1 "$ready")"
rm -f "$ready"
# The timing is first_picture's (built with the benchmarks): it takes the
# mapping from the server's own event and reads the middle pixel every half
# millisecond, where polling with xdotool and ImageMagick's import cost 6
# and 25 ms a look.
"$build/bin/first_picture" "$runs" "$build/bin/davizo" | tail -2

# Peak resident memory of the window showing the title for three seconds.
rss_file=$(mktemp)
/usr/bin/time -v "$build/bin/davizo" >/dev/null 2> "$rss_file" &
timer=$!
sleep 3
pkill_target=$(pgrep -P "$timer" || true)
[ -n "$pkill_target" ] && kill "$pkill_target" 2>/dev/null || true
wait "$timer" 2>/dev/null || true
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$rss_file")
rm -f "$rss_file"
echo "peak resident memory of the window: $((rss / 1024)) MB ($rss kB)"
