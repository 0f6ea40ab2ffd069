#!/bin/sh
# The window's start-up under a private Xvfb: wall time from launching the
# game to its window being mapped and showing the movie's picture (a pixel
# in the middle of the window no longer the blank window's), polled every
# few milliseconds; the median of RUNS runs (default 11). A run that shows
# no picture within ten seconds ends the script with an error.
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
times=$(mktemp)
now() { date +%s%N; }
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(now)
    deadline=$((start + 10000000000))
    "$build/bin/davizo" >/dev/null 2>&1 &
    game=$!
    id=""
    while [ -z "$id" ]; do
        id=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1 || true)
        [ "$(now)" -lt "$deadline" ] || { kill "$game" 2>/dev/null; echo "run $i: no window" >&2; exit 1; }
    done
    mapped=$(now)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    while :; do
        pixel=$(import -window "$id" -crop "1x1+$((WIDTH / 2))+$((HEIGHT / 2))" txt:- 2>/dev/null | tail -1 || true)
        case "$pixel" in *"#000000"* | "") ;; *) break ;; esac
        [ "$(now)" -lt "$deadline" ] || { kill "$game" 2>/dev/null; echo "run $i: no picture" >&2; exit 1; }
    done
    end=$(now)
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    echo "$(( (end - start) / 1000 )) $(( (mapped - start) / 1000 ))" >> "$times"
    i=$((i + 1))
done
middle=$(( (runs + 1) / 2 ))
median=$(cut -d' ' -f1 "$times" | sort -n | sed -n "${middle}p")
mapped=$(cut -d' ' -f2 "$times" | sort -n | sed -n "${middle}p")
rm -f "$times"
echo "window mapped under Xvfb: median $((mapped / 1000)) ms of $runs runs (xdotool polls take about 6 ms)"
echo "window showing the movie's picture: median $((median / 1000)) ms (each pixel read takes about 25 ms)"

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
