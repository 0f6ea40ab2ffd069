#!/usr/bin/env bash
# scripts/readme.sh: runs the README's command sequences as a new user
# would, so that they cannot rot: clones this tree's HEAD into a temporary
# folder and runs every block fenced as ```sh there, in the order written,
# each line from the clone's top folder. Plain ``` blocks are examples
# and are not run. Some commands cannot run as written in a test:
#   ./play.sh, build/bin/davizo   run on a private Xvfb until the game's
#                                 window shows, then closed
#   scripts/web.sh serve          run until the page and davizo.wasm (as
#                                 application/wasm) have been fetched, and
#                                 the build tree's own files are refused
#   sudo apt install ...          checks the packages are installed (or the
#                                 file named exists) instead of installing
# Prints one line per command with its time; fails on the first failure.
# The clone is removed afterwards unless DAVIZO_README_KEEP=1.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CLONE="$(mktemp -d -t davizo-readme.XXXXXX)"
LOGS="$CLONE.logs"
mkdir -p "$LOGS"
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ "${DAVIZO_README_KEEP:-}" = 1 ] || rm -rf "$CLONE"
}
trap cleanup EXIT

fail() {
  echo "readme: $*" >&2
  exit 1
}

git clone --quiet "$ROOT" "$CLONE"
cd "$CLONE"
# Nothing of the calling tree's builds: a new user's environment.
unset DAVIZO_BUILD DAVIZO_WEB_BUILD DAVIZO_WINDOWS_BUILD BUILD

# The commands of the sh blocks, continuation lines joined, comments cut.
mapfile -t commands < <(awk '
  /^```sh$/ { inside = 1; next }
  /^```/ { inside = 0; next }
  inside {
    line = $0
    if (pending != "") { line = pending " " line; pending = "" }
    if (line ~ /\\$/) { sub(/\\$/, "", line); pending = line; next }
    sub(/[ \t]+#.*$/, "", line)
    if (line ~ /^[ \t]*$/) next
    print line
  }' README.md)
[ "${#commands[@]}" -gt 0 ] || fail "the README has no sh blocks"

# A private X server for the game's window.
start_display() {
  [ -n "${display:-}" ] && return 0
  local fd_file="$LOGS/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>"$LOGS/xvfb.log" &
  children+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  [ -s "$fd_file" ] || fail "Xvfb did not start"
  display=":$(cat "$fd_file")"
}

# run_game COMMAND LOG: the window must show; then it is closed.
run_game() {
  start_display
  DISPLAY="$display" bash -c "exec $1" >"$2" 2>&1 &
  local game=$!
  children+=("$game")
  local waited=0
  until DISPLAY="$display" xdotool search --name '^davizo by Zorize$' >/dev/null 2>&1; do
    kill -0 "$game" 2>/dev/null || { wait "$game" || true; return 1; }
    sleep 1
    waited=$((waited + 1))
    [ "$waited" -lt 1800 ] || return 1
  done
  kill "$game"
  wait "$game" 2>/dev/null || true
}

# fetch URL: prints the answer's status and content type ("404 -" when refused).
fetch() {
  python3 - "$1" <<'PY'
import sys, urllib.error, urllib.request
try:
    with urllib.request.urlopen(sys.argv[1], timeout=10) as answer:
        answer.read()
        print(answer.status, answer.headers.get_content_type())
except urllib.error.HTTPError as error:
    print(error.code, "-")
except OSError:
    print("0 -")
PY
}

# run_server COMMAND LOG: serves on a free port; what it serves is checked
# (the answers are listed in LOG.fetched).
run_server() {
  local port
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  bash -c "exec $1 $port" >"$2" 2>&1 &
  local server=$!
  children+=("$server")
  local url="http://127.0.0.1:$port" waited=0 answer
  until [ "$(fetch "$url/davizo.html")" = "200 text/html" ]; do
    kill -0 "$server" 2>/dev/null || return 1
    sleep 1
    waited=$((waited + 1))
    [ "$waited" -lt 900 ] || return 1
  done
  answer="$(fetch "$url/davizo.wasm")"
  echo "davizo.wasm: $answer" >"$2.fetched"
  [ "$answer" = "200 application/wasm" ] || return 1
  # Only the page's folder: none of the build tree's own files.
  for file in CMakeCache.txt build.ninja compile_commands.json; do
    answer="$(fetch "$url/$file")"
    echo "$file: $answer" >>"$2.fetched"
    [ "${answer%% *}" = 404 ] || return 1
  done
  kill "$server"
  wait "$server" 2>/dev/null || true
}

# check_installed ARGUMENT...: what `sudo apt install` would install is here.
check_installed() {
  local argument
  for argument in "$@"; do
    case "$argument" in
      -*) ;;
      ./* | /*) [ -f "$argument" ] || { echo "$argument does not exist"; return 1; } ;;
      *) dpkg-query -W -f='${Status}\n' "$argument" 2>&1 | grep -q "install ok installed" ||
        { echo "$argument is not installed"; return 1; } ;;
    esac
  done
}

total_start=$SECONDS
n=0
for command in "${commands[@]}"; do
  n=$((n + 1))
  log="$LOGS/$n.log"
  start=$SECONDS
  case "$command" in
    ./play.sh* | build/bin/davizo | "build/bin/davizo "*) what=game ;;
    "scripts/web.sh serve"*) what=server ;;
    "sudo apt install "*) what=installed ;;
    *) what=run ;;
  esac
  set +e
  case "$what" in
    game) run_game "$command" "$log" ;;
    server) run_server "$command" "$log" ;;
    installed) read -ra words <<<"${command#sudo apt install }" && check_installed "${words[@]}" >"$log" 2>&1 ;;
    run) bash -euo pipefail -c "$command" </dev/null >"$log" 2>&1 ;;
  esac
  status=$?
  set -e
  printf 'readme: %4ds  %s\n' "$((SECONDS - start))" "$command"
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$log" >&2
    fail "'$command' failed (status $status; its output: $log)"
  fi
done
echo "readme: ${#commands[@]} commands of README.md passed in $((SECONDS - total_start)) s"
