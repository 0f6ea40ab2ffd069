#!/usr/bin/env bash
# scripts/windows.sh [NATIVE_BUILD]
#
# The Windows build and its tests: cross-compiles the tree for 32-bit
# Windows with mingw-w64 into build-windows/ (or $DAVIZO_WINDOWS_BUILD),
# embedding the movie, stored state, window description and icon of the
# native build (default build/, configured first by ./play.sh or ./test.sh;
# what the tests need of it is built here), then runs under
# Wine every test suite the cross build has, and the end-to-end test of
# davizo.exe in a private X server.
#
# One Wine prefix for the whole run, made afresh in the build directory
# (build-windows/wine-prefix): making one takes Wine about ten seconds, the
# programs started in it afterwards a second or two. Its registry maps
# "Times New Roman" and "Arial" to Liberation Serif and Liberation Sans, as
# the fonts of a Windows machine would answer (without it Wine answers
# Liberation Sans for every family), and "Impact", the one other family a
# text field names, to Roboto Condensed, as the Linux build stands in for it. A wineserver kept alive for the run
# serves every program of it.
#
# Prints one line per suite and a closing "windows: N passed, M failed";
# fails when any test failed or anything is missing.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NATIVE="$(cd "${1:-${BUILD:-$ROOT/build}}" && pwd)"
WBUILD="${DAVIZO_WINDOWS_BUILD:-$ROOT/build-windows}"
JOBS="${DAVIZO_WINDOWS_JOBS:-$(nproc)}"

fail() {
  echo "windows: $*" >&2
  exit 1
}

for tool in i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh as test.sh does"
done
[ -f /usr/src/googletest/googletest/CMakeLists.txt ] || fail "GoogleTest's sources are missing"
[ -f "$NATIVE/CMakeCache.txt" ] || fail "$NATIVE is not a configured native tree: run ./play.sh or ./test.sh first"
# What the Windows tests take from the native tree: its Wine end-to-end test
# and the damaged stored state. A tree made for the game alone (./play.sh)
# gets its tests switched on for them.
if ! grep -q '^DAVIZO_TESTS:BOOL=ON$' "$NATIVE/CMakeCache.txt"; then
  echo "windows: switching the tests on in $NATIVE" >&2
  cmake -S "$ROOT" -B "$NATIVE" -DDAVIZO_TESTS=ON >/dev/null
fi
cmake --build "$NATIVE" --target e2e_wine_tests davizo-damaged-state >/dev/null ||
  fail "the native tree's Wine test does not build (cmake --build $NATIVE --target e2e_wine_tests)"

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# The tests and tools on, whatever a players' build of the same tree left
# in its cache (the README's zip is built with them off).
cmake -S "$ROOT" -B "$WBUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-i686.cmake" \
  -DDAVIZO_NATIVE_BUILD="$NATIVE" -DDAVIZO_TESTS=ON -DDAVIZO_TOOLS=ON -DDAVIZO_BENCH=OFF \
  -DDAVIZO_WERROR="$werror" >/dev/null
cmake --build "$WBUILD"

# The artefacts embedded must be the native build's, byte for byte.
for f in davizo.swf controldata.bin TFORM1.bin; do
  cmp -s "$NATIVE/movie/$f" "$WBUILD/movie/$f" || fail "$f differs from the native build's"
done

export WINEPREFIX="$WBUILD/wine-prefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A server still running for the last run's prefix (a run that was cut
# short) goes with it.
[ -d "$WINEPREFIX" ] && { wineserver -k >/dev/null 2>&1 || true; }
rm -rf "$WINEPREFIX"
unset DISPLAY
wineboot --init >/dev/null 2>&1 || fail "wineboot could not make a prefix"
wineserver -w
wineserver -p || fail "the wineserver does not start"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
replacements='HKCU\Software\Wine\Fonts\Replacements'
for pair in "Times New Roman=Liberation Serif" "Arial=Liberation Sans" "Impact=Roboto Condensed"; do
  wine reg add "$replacements" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1 ||
    fail "cannot map ${pair%%=*} to ${pair#*=} in the prefix"
done

logs="$WBUILD/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# Cases left out of the 32-bit build, by suite, each with its reason in a
# comment here; the summary names them. None at present.
declare -A LEFT_OUT=()

# Each suite once, several at a time; Wine writes CRLF, so the results
# are read with the carriage returns taken out.
run_suite() {
  local name="$1" log="$logs/$1.log" filter=()
  [ "${2:--}" != - ] && filter=("--gtest_filter=-$2")
  (cd "$WBUILD/tests" && wine "./$name.exe" --gtest_color=no "${filter[@]}") >"$log" 2>&1
  echo "$?" >"$logs/$name.status"
}
export -f run_suite
export WBUILD logs
mapfile -t suites <"$WBUILD/tests/suites.txt"
[ "${#suites[@]}" -gt 0 ] || fail "the cross build lists no test suites"
# Each suite with the cases it leaves out, "-" for none.
for name in "${suites[@]}"; do
  printf '%s %s\n' "$name" "${LEFT_OUT[$name]:--}"
done | xargs -P "$JOBS" -n 2 bash -c 'run_suite "$0" "$1"'

# zip_test: makes the zip, checks what it holds, unzips it into a new
# prefix (WINEPREFIX from here on) and imports its .reg; sets zip_game.
zip_test() {
  local zip entries expected
  cmake --build "$WBUILD" --target package || return 1
  zip="$(ls "$WBUILD"/davizo-*-win32.zip)" || return 1
  local folder
  folder="$(basename "$zip" .zip)"
  entries="$(unzip -Z1 "$zip" | grep -v '/$' | sort)"
  expected="$(printf '%s\n' davizo.exe README.txt davizo-fonts.reg LICENSE.txt \
    LICENSE-fonts-liberation2.txt LICENSE-fonts-roboto-unhinted.txt | sed "s|^|$folder/|" | sort)"
  echo "$entries"
  [ "$entries" = "$expected" ] || { echo "the zip should hold exactly:"; echo "$expected"; return 1; }
  export WINEPREFIX="$WBUILD/wine-prefix-zip"
  rm -rf "$WINEPREFIX"
  wineboot --init || return 1
  wineserver -w
  unzip -q "$zip" -d "$WINEPREFIX/drive_c" || return 1
  zip_game="$WINEPREFIX/drive_c/$folder/davizo.exe"
  (cd "$WINEPREFIX/drive_c/$folder" && wine regedit davizo-fonts.reg) || return 1
  wineserver -w
  local pair answer
  for pair in "Times New Roman=Liberation Serif" "Arial=Liberation Sans" "Impact=Roboto Condensed"; do
    answer="$(wine reg query 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" | tr -d '\r')"
    echo "$answer"
    grep -q "REG_SZ *${pair#*=}\$" <<<"$answer" || { echo "${pair%%=*} is not mapped"; return 1; }
  done
  wineserver -k
  wineserver -w
}

passed=0
failed=0
summarise() {
  local name="$1" log="$2" status="$3" text ok bad
  text="$(tr -d '\r' <"$log")"
  ok="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' <<<"$text" | tail -1)"
  bad="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' <<<"$text" | tail -1)"
  ok="${ok:-0}"
  bad="${bad:-0}"
  if [ "$status" != 0 ] && [ "$bad" = 0 ]; then
    bad=1 # it ended before gtest could count: a crash counts as a failure
    echo "windows: $name ended with status $status:" >&2
    tail -20 <<<"$text" >&2
  elif [ "$bad" != 0 ]; then
    grep '^\[  FAILED  \]' <<<"$text" >&2 || true
  fi
  passed=$((passed + ok))
  failed=$((failed + bad))
  printf '  %-28s %5s passed %3s failed\n' "$name" "$ok" "$bad"
}

for name in "${suites[@]}"; do
  summarise "$name" "$logs/$name.log" "$(cat "$logs/$name.status")"
done
for name in "${!LEFT_OUT[@]}"; do
  echo "  left out of $name under Wine: ${LEFT_OUT[$name]} (see scripts/windows.sh)"
done

# davizo.exe itself, in a window of a private X server. The programs so
# far ran without a display; Wine's desktop process keeps the display it
# started with, so the server and its processes end first and the game's
# start brings up new ones on the test's display.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
set +e
DAVIZO_WINDOWS_BUILD="$WBUILD" "$NATIVE/tests/e2e_wine_tests" --gtest_color=no >"$logs/e2e_wine.log" 2>&1
status=$?
set -e
summarise e2e_wine "$logs/e2e_wine.log" "$status"

# The players' download: the zip, unzipped into a fresh prefix as a player
# would, its font replacements imported as its README.txt says, then the
# game from it played from the title to the results.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
if zip_test >"$logs/zip.log" 2>&1; then
  set +e
  DAVIZO_WINDOWS_BUILD="$WBUILD" DAVIZO_WINE_GAME="$zip_game" "$NATIVE/tests/e2e_wine_tests" \
    --gtest_color=no --gtest_filter='e2e_wine.WindowShowsTheStartScreen*' >"$logs/e2e_zip.log" 2>&1
  status=$?
  set -e
  summarise e2e_zip "$logs/e2e_zip.log" "$status"
else
  echo "windows: the zip's test failed:" >&2
  tail -20 "$logs/zip.log" >&2
  failed=$((failed + 1))
fi
wineserver -k >/dev/null 2>&1 || true

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
